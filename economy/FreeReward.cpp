/*
 * Gives out coins in two ways: free ones after a waiting time, and more for a rewarded video.
 * TimeRediuce works out whether the free coins are available and redraws the button and texts;
 * while they are not, a timer repeats it every second. Video answers come back through a callback
 * and end in either the reward window or the notice that there is no video.
 */
#include "economy/FreeReward.h"

#include "app/events/EventTriggerListener.h"
#include "app/utility/AppText.h"
#include "app/utility/GameUtility.h"
#include "app/utility/ResourceManager.h"
#include "app/windows/UIMainController.h"
#include "data/ArchiveData.h"
#include "data/GamePlayData.h"
#include "economy/AdIronSourcesManager.h"
#include "economy/RecieveReward.h"
#include "app/windows/CommonSecondLevelMenu.h"
#include "app/windows/UIWindowManager.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"

void FreeReward::ShowNoVideo() {
  UIMainController* main = UIMainController::instance;
  if (!main) return;
  // The dialog is pushed first and then looked up, because its texts are set on the window that
  // the push opens.
  main->HttpPush(UIType::CommonSecondLevelMenu);
  if (UIBaseWindow* w = UIWindowManager::GetInstance().GetWindow(UIType::CommonSecondLevelMenu))
    if (auto* dialog = w->GetComponent<CommonSecondLevelMenu>()) dialog->Init([] {}, AppText(3), AppText(4), true, "Sure");
}

void FreeReward::Awake() {
  engine::GameObject* go = gameObject();
  _quitBtn = GameUtility::FindDeepChild<engine::ui::Button>(go, "Button_Quit");
  _freeGetBtn = GameUtility::FindDeepChild<engine::ui::Button>(go, "Button_FreeCoin");
  _videoGetBtn = GameUtility::FindDeepChild<engine::ui::Button>(go, "Button_WatchVideo");
  _freeTipsTxt = GameUtility::FindDeepChild<engine::ui::Text>(go, "Text_FreeCoinContent");
  _freeNumAndTimeTxt = GameUtility::FindDeepChild<engine::ui::Text>(go, "Text_FreeCoinNumAndTime");
  EventTriggerListener::OnClickAddListener(_quitBtn.get(), [] {
    if (UIMainController::instance) UIMainController::instance->HttpPop();
  }, true);
  EventTriggerListener::OnClickAddListener(_freeGetBtn.get(), [this] { OnClickFreeGetBtn(); }, true);
  EventTriggerListener::OnClickAddListener(_videoGetBtn.get(), [this] { OnClickVideoBtn(); }, true);
}

void FreeReward::OnWindowEnable() {
  TimeRediuce();
  // The timer is needed only for the countdown; when the coins are already available, the one
  // refresh above is enough.
  if (!isCanFreeGetCoin) InvokeRepeating("TimeRediuce", 1, 1, &FreeReward::TimeRediuce);
}

// Stops the countdown with the window; OnWindowEnable starts it again if it is still needed.
void FreeReward::OnWindwoDisable() { CancelInvoke("TimeRediuce"); }

void FreeReward::TimeRediuce() {
  isCanFreeGetCoin = GameUtility::GetLastRecieveGameOver1Hours();
  auto* image = _freeGetBtn ? _freeGetBtn->GetComponent<engine::ui::Image>() : nullptr;
  if (image) image->SetMaterial(isCanFreeGetCoin ? nullptr : ResourceManager::GetInstance().GetGrayMaterial());
  if (_freeTipsTxt) _freeTipsTxt->SetText(AppText(isCanFreeGetCoin ? 8 : 9));
  if (_freeNumAndTimeTxt)
    _freeNumAndTimeTxt->SetText(isCanFreeGetCoin ? std::to_string(freeCoinNum) + AppText(1)
                                                 : GameUtility::GetLastRecieveFreeCoinStringTime());
  // The timer ends itself here once the wait is over.
  if (isCanFreeGetCoin) CancelInvoke("TimeRediuce");
}

void FreeReward::OnClickFreeGetBtn() {
  if (!isCanFreeGetCoin) return;
  isCanFreeGetCoin = false;
  // The time must be stored before TimeRediuce runs below, since that call works out the
  // availability again and would otherwise undo the cleared flag.
  ArchiveData::GetInstance().SetLastRecieveFreeCoinTimeDate();
  GamePlayData::Instance().AddEachHourRewardCoin();
  // freeCoinNum only feeds the button text and the reward window. The call above passes no amount,
  // so changing this field does not change what GamePlayData is told to add.
  RecieveReward::Show(freeCoinNum, ShopBeSoldType::Coin);
  TimeRediuce();
  // Cancelling first leaves a single timer running, whatever was active before.
  CancelInvoke("TimeRediuce");
  InvokeRepeating("TimeRediuce", 1, 1, &FreeReward::TimeRediuce);
}

void FreeReward::OnClickVideoBtn() {
  if (!AdIronSourcesManager::instance) {
    ShowNoVideo();
    return;
  }
  // The answer may come long after the press, so the callback holds a Ref and does nothing if the
  // window is gone. It may also come before ShowRewardVedio returns, when no video is loaded.
  engine::Ref<FreeReward> self(this);
  AdIronSourcesManager::instance->ShowRewardVedio([self](bool finished) {
    if (self) self->ShowRewardVideoResult(finished);
  });
  GamePlayData::Instance().AddWatchAdsNum(1);
}

void FreeReward::ShowRewardVideoResult(bool finished) {
  if (!finished) {
    ShowNoVideo();
    return;
  }
  // Reached only for a video that paid its reward; one closed early brings no answer, so neither
  // coins nor a notice follow.
  GamePlayData::Instance().AddWatchAdsReward();
  RecieveReward::Show(watchVideoNum, ShopBeSoldType::Coin);
}

ENGINE_REGISTER_COMPONENT(FreeReward, [](auto& t) { t.template Base<UIBaseWindow>(); });
