/*
 * Keeps the single-player score and draws it with the bullets, stars and clock. Awake finds the
 * widgets, and Init must follow it, since it writes to them and loads the level's three star
 * scores. Each hit enters through UpdateScore, which adds the points, refreshes the bar, may end
 * the round and starts the delayed sound and score event. The bullet count belongs to GameManager;
 * the bar only copies it.
 */
#include "round/LocalSniperTop.h"

#include <algorithm>

#include "app/events/EventDispatcher.h"
#include "app/events/EventStringEnum.h"
#include "app/sound/AudioManager.h"
#include "app/utility/GameUtility.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "round/GameManager.h"
#include "round/LocalSniperStar.h"

namespace {
EventManager& Bus() { return EventDispatcher::GetInstance().GetEventManagerInstance(); }
}  // namespace

void LocalSniperTop::Awake() {
  engine::GameObject* go = gameObject();
  _targetScoreTxt = GameUtility::FindDeepChild<engine::ui::Text>(go, "Text_TargetScore");
  _totalBulletNumTxt = GameUtility::FindDeepChild<engine::ui::Text>(go, "Text_BulletNum");
  _nowScoreTxt = GameUtility::FindDeepChild<engine::ui::Text>(go, "Text_NowScore");
  _scoreImage_Slider = GameUtility::FindDeepChild<engine::ui::Image>(go, "Image_Slider");
  _costTimeValue = GameUtility::FindDeepChild<engine::ui::Text>(go, "Text_TimeText");
  // The order of the children decides the medal: the first star found takes score 0, the next
  // score 1 and the third score 2.
  _starList.clear();
  if (engine::Transform* parent = GameUtility::FindDeepChild(go, "Star_Parent"))
    for (engine::Transform* child : parent->children())
      if (auto* star = child->gameObject()->GetComponentInChildren<LocalSniperStar>(true)) _starList.emplace_back(star);
}

void LocalSniperTop::OnEnable() { Bus().AddEventListener(EventStringEnum::OnBulletChanged, this, &LocalSniperTop::ChangeBulletNum); }

void LocalSniperTop::OnDisable() {
  Bus().RemoveEventListener(EventStringEnum::OnBulletChanged, this, &LocalSniperTop::ChangeBulletNum);
}

void LocalSniperTop::Update() {
  if (_costTimeValue && GameManager::Instance) _costTimeValue->SetText(GameManager::Instance->GameTime());
}

void LocalSniperTop::Init(const LocalGameLevelInfo& lgi) {
  if (_scoreImage_Slider) _scoreImage_Slider->SetFillAmount(0);
  _nowScore = 0;
  _lgi = lgi;
  _targetScore = lgi.eachStarTargetScore[0];
  _bulletNum = lgi.totalBulletNum;
  // Hands the round its bullets, which ShowBullets later reads back.
  if (GameManager* gm = GameManager::Instance.get()) gm->SetBulletNum(lgi.totalBulletNum);
  _eachStarTargetScore = lgi.eachStarTargetScore;
  if (_targetScoreTxt) _targetScoreTxt->SetText(std::to_string(_targetScore));
  if (_totalBulletNumTxt)
    _totalBulletNumTxt->SetText(std::to_string(lgi.totalBulletNum) + "/" + std::to_string(lgi.totalBulletNum));
  if (_nowScoreTxt) _nowScoreTxt->SetText("0/" + std::to_string(Gold()));
  InitStarPosition();
}

void LocalSniperTop::InitStarPosition() {
  float width = _scoreImage_Slider ? _scoreImage_Slider->rectTransform()->rect().width : 0.f;
  for (std::size_t i = 0; i < _starList.size() && i < 3; ++i) {
    // A gold score of 0 would divide by zero, so the stars then stay where they are.
    if (!_starList[i] || Gold() == 0) continue;
    // Moves the star's parent to its share of the bar. With gold 100, a star score of 30 and a bar
    // 400 wide, it lands at x 120.
    engine::Transform* parent = _starList[i]->transform()->parent();
    if (auto* rt = parent ? dynamic_cast<engine::ui::RectTransform*>(parent) : nullptr)
      rt->SetAnchoredPosition({float(_eachStarTargetScore[i]) / float(Gold()) * width, 0});
  }
}

void LocalSniperTop::ShowBullets() {
  GameManager* gm = GameManager::Instance.get();
  // A count below zero is shown as 0, which also lets the check for the last bullet in UpdateScore
  // succeed.
  int bullets = gm ? std::max(gm->BulletNum(), 0) : 0;
  _bulletNum = bullets;
  if (_totalBulletNumTxt) _totalBulletNumTxt->SetText(std::to_string(bullets) + "/" + std::to_string(_lgi.totalBulletNum));
}

void LocalSniperTop::UpdateScore(int getScoreNum, bool noNeedBullet) {
  _nowScore += getScoreNum;
  if (_scoreImage_Slider && Gold() != 0) _scoreImage_Slider->SetFillAmount(float(_nowScore) / float(Gold()));
  if (_nowScoreTxt) _nowScoreTxt->SetText(std::to_string(_nowScore) + "/" + std::to_string(Gold()));
  // A hit that needs no bullet neither refreshes the count nor ends the game.
  if (!noNeedBullet) {
    ShowBullets();
    GameManager* gm = GameManager::Instance.get();
    // The state test keeps End from being entered a second time.
    if (_bulletNum == 0 && gm && gm->CurrentGameState() != GameState::End) gm->SetCurrentGameState(GameState::End);
  }
  // Runs after every score change over all the stars; those already lit ignore the call.
  Score2StarAnimation();
  if (getScoreNum >= 1) {
    if (!noNeedBullet) StartRoutine(PointsSound(getScoreNum));
    StartRoutine(ScoreGot(getScoreNum));
  }
}

void LocalSniperTop::Score2StarAnimation() {
  for (std::size_t i = 0; i < _starList.size() && i < 3; ++i)
    if (_starList[i] && _eachStarTargetScore[i] < _nowScore) _starList[i]->DoPlayAni();
}

void LocalSniperTop::ChangeBulletNum() { ShowBullets(); }

// Static, like ScoreGot, so nothing of the bar is used after the wait. Scores above 15 play no
// sound.
engine::Routine LocalSniperTop::PointsSound(int score) {
  co_await engine::Wait(1.f);
  if (score <= 15 && AudioManager::instance) AudioManager::instance->PlayEffect("Sound_Points_" + std::to_string(score));
}

engine::Routine LocalSniperTop::ScoreGot(int score) {
  // The event follows three seconds after the hit, two after the points sound.
  co_await engine::Wait(3.f);
  Bus().TriggerEvent(EventStringEnum::OnScoreGot, score);
}

ENGINE_REGISTER_COMPONENT(LocalSniperTop, [](auto& t) { t.template Base<engine::Behaviour>(); });
