/*
 * Wires the three buttons of the quit window as it wakes, each click either steering the window
 * stack of UIMainController or ending the program.
 */
#include "lobby/LeaveGame.h"

#include "app/events/EventTriggerListener.h"
#include "app/utility/GameUtility.h"
#include "app/windows/UIMainController.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/ui/Button.h"
#include "platform/os/System.h"

void LeaveGame::Awake() {
  engine::GameObject* go = gameObject();
  // Despite its name, _quitGameBtn cancels: its click only pops the window, while the real exit
  // hangs on _sureQuitGameBtn.
  _quitGameBtn = GameUtility::FindDeepChild<engine::ui::Button>(go, "Button_Quit");
  _sureQuitGameBtn = GameUtility::FindDeepChild<engine::ui::Button>(go, "Button_Sure");
  _moreGameBtn = GameUtility::FindDeepChild<engine::ui::Button>(go, "Button_MoreGame");
  EventTriggerListener::OnClickAddListener(_quitGameBtn.get(), [] {
    if (UIMainController::instance) UIMainController::instance->HttpPop();
  }, true);
  EventTriggerListener::OnClickAddListener(_sureQuitGameBtn.get(), [] { os::System::Quit(); }, true);
  EventTriggerListener::OnClickAddListener(_moreGameBtn.get(), [] {
    if (!UIMainController::instance) return;
    // The pop comes first so that it takes this window; after the push it would meet the new one.
    UIMainController::instance->HttpPop();
    UIMainController::instance->HttpPush(UIType::MoreGame);
  }, true);
}

ENGINE_REGISTER_COMPONENT(LeaveGame, [](auto& t) { t.template Base<UIBaseWindow>(); });
