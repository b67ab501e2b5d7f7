/*
 * Looks up the close button once and makes its click deactivate the panel's own object, so the
 * panel is hidden, not destroyed, and can be shown again.
 */
#include "lobby/LanguageSetPlane.h"

#include "app/events/EventTriggerListener.h"
#include "app/utility/GameUtility.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/ui/Button.h"

void LanguageSetPlane::Awake() {
  _closeBtn = GameUtility::FindDeepChild<engine::ui::Button>(gameObject(), "Button_LanguageClose");
  EventTriggerListener::OnClickAddListener(_closeBtn.get(), [this] { gameObject()->SetActive(false); }, true);
}

ENGINE_REGISTER_COMPONENT(LanguageSetPlane, [](auto& t) { t.template Base<engine::Component>(); });
