/*
 * Draws the top bar of a duel: both players' names and pictures, the points of the current round,
 * the cups won, the countdown and the face bubbles. Awake finds the widgets and Start fills in
 * what stays fixed for the match. UpdateScore adds each shot's points, and UpdateVictoryTimes
 * closes a round by giving or marking cups; the cup animation runs the caller's callback and then
 * sets both scores back to 0. Two cup indexes, one a side, hold the next slot and must advance
 * together each round.
 */
#include "round/NetWorkSniperTop.h"

#include <algorithm>

#include <fmt/format.h>

#include "app/events/EventDispatcher.h"
#include "app/events/EventStringEnum.h"
#include "app/sound/AudioManager.h"
#include "app/utility/AppText.h"
#include "app/utility/GameUtility.h"
#include "app/utility/ResourceManager.h"
#include "data/GamePlayData.h"
#include "match/MatchPlayerInfo.h"
#include "match/NetworkMatchPlayerInfo.h"
#include "match/RoundBasePlayerData.h"
#include "match/ShowFaceItem.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/Transform.h"
#include "platform/engine/render/Sprite.h"
#include "platform/engine/render/Texture2D.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RawImage.h"
#include "platform/engine/ui/Text.h"
#include "platform/tween/Tweens.h"
#include "round/GameManager.h"

namespace {
EventManager& Bus() { return EventDispatcher::GetInstance().GetEventManagerInstance(); }

// The step is dropped when no GameUtility instance exists.
void Later(float seconds, std::function<void()> step) {
  if (GameUtility::ist) GameUtility::ist->DelayTime(seconds, std::move(step), false);
}

std::vector<engine::Ref<engine::ui::Image>> CupRow(engine::GameObject* root, const char* parentName) {
  std::vector<engine::Ref<engine::ui::Image>> row;
  engine::Transform* parent = GameUtility::FindDeepChild(root, parentName);
  if (!parent) return row;
  for (int i = 0; i < parent->childCount(); ++i) {
    engine::Transform* slot = parent->GetChild(i);
    // Slots without a cup image are skipped, so the row can be shorter than the number of slots.
    // The code that picks a slot therefore limits its index to the row.
    if (slot->childCount() == 0) continue;
    auto* cup = slot->GetChild(0)->gameObject()->GetComponent<engine::ui::Image>();
    if (!cup) continue;
    // Only the image is switched off; the object stays active, and CupDoWinAnimation switches the
    // image on again.
    cup->SetEnabled(false);
    row.emplace_back(cup);
  }
  // Slots fill in the order of their cups' names, whatever order the slots stand in.
  std::stable_sort(row.begin(), row.end(),
                   [](const auto& a, const auto& b) { return a->gameObject()->name() < b->gameObject()->name(); });
  return row;
}

// Looks among the cup's siblings, because a slot holds the cup, its light and its no-cup mark side
// by side. Null when the part is missing.
engine::GameObject* SlotPart(const engine::Ref<engine::ui::Image>& cup, const char* name) {
  if (!cup || !cup->transform()->parent()) return nullptr;
  engine::Transform* t = cup->transform()->parent()->Find(name);
  return t ? t->gameObject() : nullptr;
}

tween::Property<engine::Color> ColourOf(engine::ui::Graphic* g) {
  return {[g] { return g->color(); }, [g](const engine::Color& c) { g->SetColor(c); }, g};
}
}  // namespace

void NetWorkSniperTop::ShowSprite(engine::ui::RawImage* image, engine::Sprite* sprite) {
  // With nothing to show, the image keeps its present picture.
  if (!image || !sprite || !sprite->texture()) return;
  engine::Texture2D* t = sprite->texture();
  image->SetTexture(t);
  const engine::Rect& r = sprite->rect();
  float w = float(std::max(t->width(), 1)), h = float(std::max(t->height(), 1));
  // A sprite may be one part of a larger texture, so its pixel rectangle becomes a fraction of the
  // whole. At x 128 and 64 wide in a texture 256 wide, that is 0.5 and 0.25. The lower limit of 1
  // above prevents a division by zero.
  image->SetUVRect(engine::Rect{r.x / w, r.y / h, r.width / w, r.height / h});
}

void NetWorkSniperTop::Awake() {
  engine::GameObject* go = gameObject();
  _selfHeadImg = GameUtility::FindDeepChild<engine::ui::RawImage>(go, "RawImage_SelfHead");
  _selfNameTxt = GameUtility::FindDeepChild<engine::ui::Text>(go, "Text_SelfName");
  _selfCountryImg = GameUtility::FindDeepChild<engine::ui::Image>(go, "Image_SelfCountry");
  _enemyHeadImg = GameUtility::FindDeepChild<engine::ui::RawImage>(go, "RawImage_EnemyHead");
  _enemyNameTxt = GameUtility::FindDeepChild<engine::ui::Text>(go, "Text_EnemyName");
  _networkPlayerCountryImg = GameUtility::FindDeepChild<engine::ui::Image>(go, "Image_NetworkCountry");
  _nowScoreVsTxt = GameUtility::FindDeepChild<engine::ui::Text>(go, "Text_PlayerScore");
  _timeReducingDownImg = GameUtility::FindDeepChild<engine::ui::Image>(go, "Image_TimeReducingDown");
  _distanceTxt = GameUtility::FindDeepChild<engine::ui::Text>(go, "Text_Distance");
  if (auto* t = GameUtility::FindDeepChild(go, "SelfImageFace")) _selfPlayerShowFace = t->gameObject();
  if (auto* t = GameUtility::FindDeepChild(go, "EnemyImageFace")) _networkPlayerShowFace = t->gameObject();
  // The bubbles stay hidden until ShowFace switches one on.
  if (_selfPlayerShowFace) _selfPlayerShowFace->SetActive(false);
  if (_networkPlayerShowFace) _networkPlayerShowFace->SetActive(false);
  _selfPlayerWinCupTips = CupRow(go, "SelfCupParent");
  _networkPlayerWinCupTips = CupRow(go, "EnemyCupParent");
  // The indexes and points still have their starting values, so this draws the opening score.
  RedrawScore();
  UpdateTimeReducingDownFillAmount(0);
}

void NetWorkSniperTop::Start() { InitNoChangeInfo(); }

void NetWorkSniperTop::OnEnable() {
  Bus().AddEventListener(EventStringEnum::OnGoogleHeadLoadSuccess_Other, this, &NetWorkSniperTop::LoadHeadImgSuccess);
}

void NetWorkSniperTop::OnDisable() {
  Bus().RemoveEventListener(EventStringEnum::OnGoogleHeadLoadSuccess_Other, this,
                            &NetWorkSniperTop::LoadHeadImgSuccess);
}

void NetWorkSniperTop::InitNoChangeInfo() {
  GamePlayData& data = GamePlayData::Instance();
  ResourceManager& res = ResourceManager::GetInstance();
  if (auto self = data.matchSelfPlayerInfo) {
    ShowSprite(_selfHeadImg.get(), self->headSprite.get());
    if (_selfNameTxt) _selfNameTxt->SetText(self->playerName);
    if (_selfCountryImg) _selfCountryImg->SetSprite(res.GetPlayerCountryImg(self->countryCode));
  }
  auto enemy = data.GetNetworkMatchEnemyPlayerInfo();
  ShowSprite(_enemyHeadImg.get(), enemy->headSprite.get());
  // The bar shows the whole name; only the turn banner shortens it.
  if (_enemyNameTxt) _enemyNameTxt->SetText(enemy->playerData ? enemy->playerData->DisplayName : std::string());
  if (_distanceTxt) _distanceTxt->SetText(AppText(39) + std::to_string(data.currentClassicLevelInfo.distance));
  if (_networkPlayerCountryImg) _networkPlayerCountryImg->SetSprite(res.GetPlayerCountryImg(enemy->countryCode));
  RedrawScore();
}

void NetWorkSniperTop::LoadHeadImgSuccess() {
  GamePlayData& data = GamePlayData::Instance();
  // The event does not say whose picture has loaded, so both are drawn again.
  ShowSprite(_enemyHeadImg.get(), data.GetNetworkMatchEnemyPlayerInfo()->headSprite.get());
  if (data.matchSelfPlayerInfo) ShowSprite(_selfHeadImg.get(), data.matchSelfPlayerInfo->headSprite.get());
}

void NetWorkSniperTop::RedrawScore() {
  if (_nowScoreVsTxt) _nowScoreVsTxt->SetText(fmt::format("{} : {}", selfPlayerPoint, networkPlayerPoint));
}

void NetWorkSniperTop::UpdateScore(int score, bool isSelfScore, bool isNewRound) {
  GameManager* gm = GameManager::Instance.get();
  // A reference, so the changes below go straight to the chosen side's total.
  int& points = isSelfScore ? selfPlayerPoint : networkPlayerPoint;
  int shots = gm ? (isSelfScore ? gm->_selfShootTimes : gm->_networkPlayerShootTimes) : 0;
  // A new round clears the total and ignores the score. Otherwise points count only while that
  // side's shot count is at most 2: a 9 and an 8 make 17, and a 10 arriving with the count at 3
  // leaves 17 standing.
  if (isNewRound)
    points = 0;
  else if (shots <= 2)
    points += score;
  // Stored even when the total does not change, so the last shot's value stays available. The
  // reset at the end of a round stores 0.
  if (isSelfScore) GamePlayData::Instance().SelfOneBulletShootScore = score;
  RedrawScore();
  // Misses and round resets end here, without a sound.
  if (score <= 0 || !gm) return;
  HitTagetModelType kind = gm->_hitTargetModelType;
  if (kind != HitTagetModelType::Circle && kind != HitTagetModelType::Human) return;
  // The reference tells the delayed step whether the round still exists. The tie-break state is
  // read when the sound plays, one second later, not when the shot hits.
  engine::Ref<GameManager> game(gm);
  Later(1.f, [game, score] {
    if (!AudioManager::instance) return;
    bool tieBreak = game && game->CurrentGameState() == GameState::BattleRound;
    AudioManager::instance->PlayEffect(tieBreak ? fmt::format("Sound_Points_{}_NoPoints", score)
                                                : "Sound_Points_" + std::to_string(score));
  });
}

void NetWorkSniperTop::UpdateTimeReducingDownFillAmount(float value) {
  if (_timeReducingDownImg) _timeReducingDownImg->SetFillAmount(value);
}

// Chooses the computer's reaction to a ring value, with opposite moods for the two sides. An 8 by
// the player gives Embarrass, an 8 by the computer gives Smile. Values 1 to 3 return false and
// leave face unset, so the result must be tested before face is read.
bool NetWorkSniperTop::AIFaceFor(bool isSelf, int n, FaceShowType& face) {
  if (n >= 1 && n <= 3) return false;
  if (isSelf)
    face = n >= 10 ? FaceShowType::Angry : n >= 7 ? FaceShowType::Embarrass : n >= 4 ? FaceShowType::Sad : FaceShowType::Laugh;
  else
    face = n >= 10 ? FaceShowType::Laugh : n >= 7 ? FaceShowType::Smile : n >= 4 ? FaceShowType::LadyKiller : FaceShowType::Angry;
  return true;
}

void NetWorkSniperTop::AIFaceShow(bool isSelf, int hittedNum) {
  engine::Ref<NetWorkSniperTop> self(this);
  Later(engine::Random::Range(2.f, 4.f), [self, isSelf, hittedNum] {
    // The player may have left the scene meanwhile.
    if (!self) return;
    // The draw yields 1 to 99, so a face appears in 39 of 99 cases, at most.
    if (engine::Random::Range(1, 100) <= 60) return;
    FaceShowType face;
    // The bubble is the opponent's in both cases; isSelf only says whose shot it reacts to.
    if (AIFaceFor(isSelf, hittedNum, face)) self->ShowFace(false, face);
  });
}

void NetWorkSniperTop::ShowFace(bool isSelf, FaceShowType face) {
  const engine::Ref<engine::GameObject>& holder = isSelf ? _selfPlayerShowFace : _networkPlayerShowFace;
  if (!holder) return;
  // The holder goes on before its bubble is told which face to show, since Awake left it inactive.
  holder->SetActive(true);
  if (auto* bubble = holder->GetComponentInChildren<ShowFaceItem>(true)) bubble->ShowFaceShop(face);
}

void NetWorkSniperTop::ShowNoCup(const std::vector<engine::Ref<engine::ui::Image>>& row, int index) {
  if (row.empty()) return;
  // Index 3 or higher still marks the third slot, and a shorter row uses its last one.
  std::size_t slot = std::size_t(std::min(index, 2));
  if (slot >= row.size()) slot = row.size() - 1;
  if (engine::GameObject* mark = SlotPart(row[slot], "Image_WithOutCupTip")) mark->SetActive(true);
}

void NetWorkSniperTop::GiveCup(std::vector<engine::Ref<engine::ui::Image>>& row, int& index,
                               std::function<void()> callBack) {
  // An index inside the row is used as it is. Past the end, the third slot or the last one of a
  // shorter row serves again: with three cups, index 3 plays on slot 2.
  if (!row.empty()) {
    std::size_t slot = index < int(row.size()) ? std::size_t(index) : std::min<std::size_t>(2, row.size() - 1);
    CupDoWinAnimation(row[slot].get(), std::move(callBack));
  } else if (callBack) {
    // Without cups there is no animation to wait for, so the callback runs at once and whatever
    // waits on it can go on.
    callBack();
  }
  // Advances with an empty row as well, so the count of rounds stays right.
  ++index;
}

void NetWorkSniperTop::UpdateVictoryTimes(SettlementMode roundMode, std::function<void()> callBack, bool isSelf) {
  switch (roundMode) {
    // A draw handles one side a call, so it takes one call with each value of isSelf to keep the
    // indexes level. Win and Lose settle both sides in a single call and ignore isSelf.
    case SettlementMode::Draw:
      if (isSelf)
        GiveCup(_selfPlayerWinCupTips, selfPlayerIndex, std::move(callBack));
      else
        GiveCup(_networkPlayerWinCupTips, networkPlayerIndex, std::move(callBack));
      break;
    case SettlementMode::Lose:
      // The mark is set before the index moves, so it lands on the slot of the round just played.
      // GiveCup advances the winner's index itself, which leaves only the loser's to advance here.
      ShowNoCup(_selfPlayerWinCupTips, selfPlayerIndex);
      GiveCup(_networkPlayerWinCupTips, networkPlayerIndex, std::move(callBack));
      ++selfPlayerIndex;
      break;
    case SettlementMode::Win:
      ShowNoCup(_networkPlayerWinCupTips, networkPlayerIndex);
      GiveCup(_selfPlayerWinCupTips, selfPlayerIndex, std::move(callBack));
      ++networkPlayerIndex;
      break;
  }
}

void NetWorkSniperTop::CupDoWinAnimation(engine::ui::Image* target, std::function<void()> callBack) {
  // References, because the bar or the cup may be destroyed before the delayed steps run.
  engine::Ref<engine::ui::Image> cup(target);
  engine::Ref<NetWorkSniperTop> self(this);
  target->SetEnabled(true);
  target->transform()->SetLocalEulerAngles({0, 0, -30});
  target->transform()->SetLocalScale({2, 2, 2});
  // Swings between -30 and 30 degrees without an end of its own, so the delayed step has to kill
  // it. The shared pointer keeps the tween within reach of that step.
  auto shake = std::make_shared<tween::Tweener>(tween::LocalRotate(target->transform(), {0, 0, 30}, 0.15f)
                                                    .SetEase(tween::Ease::Linear)
                                                    .SetLoops(-1, tween::LoopType::Yoyo));
  // After 0.6 seconds, four swings of 0.15, the cup is set upright and shrinks from double to
  // normal size in another 0.15. If the bar or cup is gone by then, the callback does not run.
  Invoke("CupSettle", 0.6f, [self, cup, shake, callBack] {
    shake->Kill();
    if (!self || !cup) return;
    cup->transform()->SetLocalEulerAngles({0, 0, 0});
    tween::Scale(cup->transform(), 1.f, 0.15f).SetEase(tween::Ease::Linear).OnComplete([self, callBack] {
      // The callback comes before the reset, so it can still read the finished round's points.
      if (callBack) callBack();
      if (!self) return;
      self->UpdateScore(0, false, true);
      self->UpdateScore(0, true, true);
    });
  });
  // The light pulses between 0.6 and full opacity and goes off after 0.9 seconds, three fades of
  // 0.3 and 0.15 seconds after the cup has settled.
  if (engine::GameObject* light = SlotPart(cup, "Image_Light")) {
    auto* glow = light->GetComponent<engine::ui::Image>();
    light->SetActive(true);
    if (glow) {
      glow->SetColor({1, 1, 1, 0.6f});
      auto fade = std::make_shared<tween::Tweener>(
          tween::Fade(ColourOf(glow), 1.f, 0.3f).SetEase(tween::Ease::Linear).SetLoops(-1, tween::LoopType::Yoyo));
      engine::Ref<engine::GameObject> lightRef(light);
      Invoke("CupGlowOff", 0.9f, [fade, lightRef] {
        fade->Kill();
        if (lightRef) lightRef->SetActive(false);
      });
    }
  }
}

// Gives the slot the next cup will take, so it must be read before UpdateVictoryTimes moves the
// index. The index is limited to the third slot and to the row; with no cups the bar's own
// position serves.
engine::Vector3 NetWorkSniperTop::GetSelfNextCupPosition() const {
  if (_selfPlayerWinCupTips.empty()) return transform()->position();
  std::size_t i = std::size_t(std::min(selfPlayerIndex, 2));
  return _selfPlayerWinCupTips[std::min(i, _selfPlayerWinCupTips.size() - 1)]->transform()->position();
}

// The same rule for the opponent's row, with its own index.
engine::Vector3 NetWorkSniperTop::GetNetWorkNextCupPosition() const {
  if (_networkPlayerWinCupTips.empty()) return transform()->position();
  std::size_t i = std::size_t(std::min(networkPlayerIndex, 2));
  return _networkPlayerWinCupTips[std::min(i, _networkPlayerWinCupTips.size() - 1)]->transform()->position();
}

ENGINE_REGISTER_COMPONENT(NetWorkSniperTop, [](auto& t) { t.template Base<engine::Behaviour>(); });
