/*
 * Wires the two buttons of a small confirm window and sets its texts in the player's language.
 * Both presses end in OnQuit; Sure raises HeadIconChanged first and stores nothing itself.
 */
#include "social/windows/ChangeDisplayName.h"

#include "app/events/EventDispatcher.h"
#include "app/events/EventStringEnum.h"
#include "app/events/EventTriggerListener.h"
#include "app/utility/AppText.h"
#include "app/utility/GameUtility.h"
#include "app/windows/UIGameController.h"
#include "app/windows/UIMainController.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Text.h"

void ChangeDisplayName::Awake() {
  _sureBtn = GameUtility::FindDeepChild<engine::ui::Button>(gameObject(), "Button_Sure");
  _quitBtn = GameUtility::FindDeepChild<engine::ui::Button>(gameObject(), "Button_Quit");
  // The handlers test this reference, so a click that comes after the window is gone does nothing.
  engine::Ref<ChangeDisplayName> self(this);
  EventTriggerListener::OnClickAddListener(_sureBtn.get(), [self] {
    if (self) self->OnSure();
  });
  EventTriggerListener::OnClickAddListener(_quitBtn.get(), [self] {
    if (self) self->OnQuit();
  });
}

void ChangeDisplayName::OnWindowEnable() {
  // The title, OK and Cancel in the player's language.
  if (auto* title = GameUtility::FindDeepChild<engine::ui::Text>(gameObject(), "Text_Title")) title->SetText(AppText(205));
  // Pairs each button with its text id; a button or label that was not found is passed over.
  for (auto [button, id] : {std::pair{_sureBtn.get(), 23}, std::pair{_quitBtn.get(), 204}})
    if (button)
      if (auto* label = button->GetComponentInChildren<engine::ui::Text>(true)) label->SetText(AppText(id));
}

void ChangeDisplayName::OnSure() {
  EventDispatcher::GetInstance().GetEventManagerInstance().TriggerEvent(EventStringEnum::HeadIconChanged);
  OnQuit();
}

void ChangeDisplayName::OnQuit() {
  // The window is popped from the main screen's stack if there is one, otherwise from the game
  // screen's; with neither, nothing closes.
  if (UIMainController::instance)
    UIMainController::instance->HttpPop();
  else if (UIGameController::instance)
    UIGameController::instance->Pop();
}

ENGINE_REGISTER_COMPONENT(ChangeDisplayName, [](auto& t) { t.template Base<UIBaseWindow>(); });
