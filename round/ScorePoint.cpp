/*
 * Shows a shot's result on a panel that later slides away. SetScore chooses digit pictures or
 * plain text, SetDistance writes a length, and both end in Play, which restarts the panel's
 * animation and the routine that sends it off again. Awake works out the x position that Park and
 * the routine share, so it must run before either.
 */
#include "round/ScorePoint.h"

#include <fmt/format.h>

#include "app/utility/AppText.h"
#include "app/utility/GameUtility.h"
#include "app/utility/ResourceManager.h"
#include "data/GameConfig.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/Screen.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "platform/tween/TweenAnimation.h"
#include "platform/tween/Tweens.h"

void ScorePoint::Awake() {
  _singleBitImage = GameUtility::FindDeepChild<engine::ui::Image>(gameObject(), "Image_SingleBit");
  _tenBitImage = GameUtility::FindDeepChild<engine::ui::Image>(gameObject(), "Image_TenBit");
  _txtDistance = GameUtility::FindDeepChild<engine::ui::Text>(gameObject(), "Text_Distance");
  _scoreAnimations = GetComponent<tween::TweenAnimation>();
  rectWidth = GameConfig::realScreenWidth();
  // With a screen and a rectWidth of 1080 each, this gives -1620.
  _targetPosition = -float(engine::Screen::width()) - 0.5f * rectWidth;
  Park();
  if (_txtDistance) _txtDistance->gameObject()->SetActive(false);
}

void ScorePoint::Park() {
  if (auto* rt = dynamic_cast<engine::ui::RectTransform*>(transform())) rt->SetAnchoredPosition({_targetPosition, 250});
}

void ScorePoint::ShowDigits(bool on) {
  // The digits are switched through the parent of the first image, and the distance text takes the
  // opposite state, so one replaces the other.
  if (_singleBitImage && _singleBitImage->transform()->parent())
    _singleBitImage->transform()->parent()->gameObject()->SetActive(on);
  if (_txtDistance) _txtDistance->gameObject()->SetActive(!on);
}

void ScorePoint::SetScore(int score, bool isOverTime) {
  // Without points nothing is shown, except on overtime, when a score of 0 appears as a single
  // digit.
  if (score <= 0 && !isOverTime) return;
  Park();
  ResourceManager& res = ResourceManager::GetInstance();
  if (score >= 100) {
    // No digit picture covers three digits: the number is written out instead.
    ShowDigits(false);
    if (_txtDistance) _txtDistance->SetText(std::to_string(score));
  } else {
    ShowDigits(true);
    // Enabled again because an earlier score below 10 may have switched it off.
    if (_tenBitImage) _tenBitImage->SetEnabled(true);
    if (score < 10) {
      if (_tenBitImage) _tenBitImage->SetEnabled(false);
      if (_singleBitImage) _singleBitImage->SetSprite(res.GetScoreNum(score));
    } else {
      // The leading digit goes into _singleBitImage whatever the length: 47 puts 4 there and 7 in
      // _tenBitImage, while 7 alone uses just the first.
      if (_singleBitImage) _singleBitImage->SetSprite(res.GetScoreNum(score / 10));
      if (_tenBitImage) _tenBitImage->SetSprite(res.GetScoreNum(score % 10));
    }
  }
  Play();
}

void ScorePoint::SetDistance(float distance) {
  ShowDigits(false);
  // A negative distance shows a text entry instead of a number; 3.14159 shows as 3.14cm.
  if (_txtDistance) _txtDistance->SetText(distance < 0 ? AppText(48) : fmt::format("{:.2f}cm", distance));
  Play();
}

void ScorePoint::Play() {
  if (_scoreAnimations) _scoreAnimations->Restart();
  // Otherwise the countdown of the previous result could slide the new one away too early.
  StopRoutine("ScoreShowTime");
  StartRoutine("ScoreShowTime", ScoreShowTime(this));
}

engine::Routine ScorePoint::ScoreShowTime(engine::Ref<ScorePoint> self) {
  // The panel stays one second beyond its animation: a duration of 0.5 waits 1.5 seconds, and no
  // animation waits 1.
  float wait = (self->_scoreAnimations ? self->_scoreAnimations->duration : 0.f) + 1.f;
  co_await engine::Wait(wait);
  // The panel may have been destroyed during the wait.
  if (!self) co_return;
  tween::LocalMoveX(self->transform(), self->_targetPosition, 0.2f).SetEase(tween::Ease::Linear);
}

void ScorePoint::OnDisable() { StopRoutine("ScoreShowTime"); }

ENGINE_REGISTER_COMPONENT(ScorePoint, [](auto& t) { t.template Base<engine::Behaviour>(); });
