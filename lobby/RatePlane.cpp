/*
 * Runs a star rating window. RateButton passes a tapped star to UpdateStarNumState, which shows
 * the lit images and stores the choice in flags. Pressing the rate button closes the window and
 * then, depending on those flags, opens the store or just records the rating in ArchiveData. The
 * mail button ignores the stars.
 */
#include "lobby/RatePlane.h"

#include "app/events/EventTriggerListener.h"
#include "app/utility/GameUtility.h"
#include "app/windows/UIGameController.h"
#include "data/ArchiveData.h"
#include "lobby/RateManager.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/tween/Tweens.h"

engine::Ref<RatePlane> RatePlane::instance;

void RatePlane::Awake() {
  instance = this;
  engine::GameObject* go = gameObject();
  _closeBtn = GameUtility::FindDeepChild<engine::ui::Button>(go, "Button_Close");
  _rateBtn = GameUtility::FindDeepChild<engine::ui::Button>(go, "Button_RateUs");
  _sendEmailBtn = GameUtility::FindDeepChild<engine::ui::Button>(go, "Button_SendEmail");
  if (auto* t = GameUtility::FindDeepChild(go, "Text_StarTips")) _textTips = t->gameObject();
  if (auto* t = GameUtility::FindDeepChild(go, "Content")) _content = t->gameObject();
  EventTriggerListener::OnClickAddListener(_closeBtn.get(), [this] { OnClickCloseBtn(); }, true);
  EventTriggerListener::OnClickAddListener(_rateBtn.get(), [this] { OnClickRateBtn(); }, true);
  EventTriggerListener::OnClickAddListener(_sendEmailBtn.get(), [this] { OnClickEmailBtn(); }, true);
}

void RatePlane::OnEnable() {
  if (_content) {
    // Starts from zero on every opening so that the half-second growth plays again; OutBack
    // overshoots full size slightly before settling.
    _content->transform()->SetLocalScale({0, 0, 0});
    tween::Scale(_content->transform(), 1.f, 0.5f).SetEase(tween::Ease::OutBack);
  }
  if (_rateBtn) _rateBtn->gameObject()->SetActive(true);
  if (_sendEmailBtn) _sendEmailBtn->gameObject()->SetActive(true);
  if (_textTips) _textTips->SetActive(true);
  for (auto& star : _starList)
    if (star) star->gameObject()->SetActive(false);
}

void RatePlane::UpdateStarNumState(int starNum) {
  // With starNum 3 the images 0, 1 and 2 are shown and the rest hidden, so a lower choice also
  // puts out stars lit before.
  for (std::size_t i = 0; i < _starList.size(); ++i)
    if (_starList[i]) _starList[i]->gameObject()->SetActive(int(i) <= starNum - 1);
  CheckIsNeedSendEmail(starNum);
}

void RatePlane::CheckIsNeedSendEmail(int starNum) {
  isChangeStar = true;
  _starNum = starNum;
  // True from four stars up; this has to stay in step with ChceckIsNeedSendEmail in RateManager,
  // which tests for fewer than four.
  isToAppStore = starNum > 3;
}

void RatePlane::Close() {
  if (UIGameController::instance) UIGameController::instance->Pop();
}

// Until a star has been tapped both flags are false, so the press only closes the window and
// records no rating.
void RatePlane::OnClickRateBtn() {
  Close();
  if (isToAppStore) {
    RateManager::GetInstance().RateGame();
    ArchiveData::GetInstance().SetRateUs();
  } else if (isChangeStar) {
    ArchiveData::GetInstance().SetRateUs();
  }
}

void RatePlane::OnClickEmailBtn() {
  Close();
  RateManager::GetInstance().SendEmail("My Body");
}

void RatePlane::OnClickCloseBtn() { Close(); }

ENGINE_REGISTER_COMPONENT(RatePlane, [](auto& t) {
  t.template Base<UIBaseWindow>().Field("_starList", &RatePlane::_starList);
});
