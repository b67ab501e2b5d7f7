/*
 * Finds the Button on its own object and gives it a tap that pushes the settings dialog through
 * UIMainController. While no controller is alive, a tap does nothing.
 */
#include "lobby/SettingBtn.h"

#include "app/events/EventTriggerListener.h"
#include "app/windows/UIMainController.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/ui/Button.h"

void SettingBtn::Awake() {
  _setBtn = GetComponent<engine::ui::Button>();
  EventTriggerListener::OnClickAddListener(_setBtn.get(), [this] { OpenSettingPanel(); }, true);
}

void SettingBtn::OpenSettingPanel() {
  if (UIMainController::instance) UIMainController::instance->HttpPush(UIType::Set);
}

ENGINE_REGISTER_COMPONENT(SettingBtn, [](auto& t) { t.template Base<engine::Component>(); });
