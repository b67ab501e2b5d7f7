/*
 * Runs the duel's turn banner from off-screen to off-screen. SetPlayer parks it on the left,
 * restarts the slide-in, starts a fresh timer and then fills in the texts and avatar from the game
 * manager and the match data; the timer later slides it out to the parked place. Awake must have
 * run first, since it finds the child widgets and the screen width used for parking.
 */
#include "round/TurnTips.h"

#include "app/utility/AppText.h"
#include "app/utility/GameUtility.h"
#include "app/utility/ResourceManager.h"
#include "data/GameConfig.h"
#include "data/GamePlayData.h"
#include "match/MatchPlayerInfo.h"
#include "match/NetworkMatchPlayerInfo.h"
#include "match/RoundBasePlayerData.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/render/Sprite.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RawImage.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "platform/tween/TweenAnimation.h"
#include "platform/tween/Tweens.h"
#include "round/GameManager.h"
#include "round/NetWorkSniperTop.h"

namespace {
engine::ui::RectTransform* Rect(engine::Component* c) {
  return c ? dynamic_cast<engine::ui::RectTransform*>(c->transform()) : nullptr;
}

}  // namespace

// The lead byte gives each character's length, and a byte that can't start one counts as a
// character of its own. With a count of 6, "Zoë12345" yields "Zoë123", which is 7 bytes. A
// sequence cut short at the end of the string is dropped.
std::string TurnTips::CutName(const std::string& name, std::size_t count) {
  std::size_t i = 0, points = 0;
  while (i < name.size() && points < count) {
    auto lead = static_cast<unsigned char>(name[i]);
    std::size_t len = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 1;
    if (i + len > name.size()) break;
    i += len;
    ++points;
  }
  return name.substr(0, i);
}

void TurnTips::Awake() {
  engine::GameObject* go = gameObject();
  _frameImg = GetComponent<engine::ui::Image>();
  _headRawImage = GameUtility::FindDeepChild<engine::ui::RawImage>(go, "RawImage_Head");
  _inAnimation = GetComponent<tween::TweenAnimation>();
  _turnTipsTxt = GameUtility::FindDeepChild<engine::ui::Text>(go, "Text_Tips");
  _turnNumTxt = GameUtility::FindDeepChild<engine::ui::Text>(go, "Text_TurnNum");
  screenWidth = GameConfig::realScreenWidth();
  Park();
}

// Half the screen plus the banner's full width: a width of 400 on a 750 screen gives -775.
void TurnTips::Park() {
  if (auto* rt = Rect(this)) rt->SetAnchoredPosition({-(rt->rect().width + screenWidth / 2), 0});
}

void TurnTips::SetPlayer(bool isSelfTurn) {
  Park();
  if (_frameImg) _frameImg->SetSprite(ResourceManager::GetInstance().GetTurnTupsSprite(isSelfTurn));
  if (_inAnimation) _inAnimation->Restart();
  // A timer left from the previous turn would slide the new banner out too early.
  StopRoutine("ShowTime");
  StartRoutine("ShowTime", ShowTime(this));
  GameManager* gm = GameManager::Instance.get();
  GamePlayData& data = GamePlayData::Instance();
  // The tie-break shows a fixed text in place of the shot counter, which otherwise reads like
  // "0/1".
  bool tieBreak = gm && gm->CurrentGameState() == GameState::BattleRound;
  int shots = gm ? (isSelfTurn ? gm->_selfShootTimes : gm->_networkPlayerShootTimes) : 0;
  if (_turnNumTxt) _turnNumTxt->SetText(tieBreak ? AppText(49) : std::to_string(shots) + "/1");
  if (isSelfTurn) {
    if (_turnTipsTxt) _turnTipsTxt->SetText("Your Turn");
    if (data.matchSelfPlayerInfo) NetWorkSniperTop::ShowSprite(_headRawImage.get(), data.matchSelfPlayerInfo->headSprite.get());
    return;
  }
  auto enemy = data.GetNetworkMatchEnemyPlayerInfo();
  NetWorkSniperTop::ShowSprite(_headRawImage.get(), enemy->headSprite.get());
  std::string name = enemy->playerData ? CutName(enemy->playerData->DisplayName, 6) : std::string();
  if (_turnTipsTxt) _turnTipsTxt->SetText("<size=25>" + name + "'s</size>\nTurn");
}

engine::Routine TurnTips::ShowTime(engine::Ref<TurnTips> self) {
  float slideIn = self->_inAnimation ? self->_inAnimation->duration + self->_inAnimation->delay : 0.f;
  // The wait covers the slide-in as well, so the banner rests for a full second: 0.3 plus a delay
  // of 0.1 makes 1.4.
  co_await engine::Wait(slideIn + 1.f);
  if (!self) co_return;
  if (auto* rt = Rect(self.get()))
    tween::LocalMoveX(rt, -(rt->rect().width + self->screenWidth / 2), 0.2f).SetEase(tween::Ease::Linear);
}

ENGINE_REGISTER_COMPONENT(TurnTips, [](auto& t) { t.template Base<engine::Behaviour>(); });
