/*
 * Wires a star's tap to the rating window; the star number is copied into the handler at Start, so
 * changing starNum afterwards has no effect on taps.
 */
#include "lobby/RateButton.h"

#include "app/events/EventTriggerListener.h"
#include "lobby/RatePlane.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/ui/Button.h"

void RateButton::Start() {
  btn = GetComponent<engine::ui::Button>();
  int n = starNum;
  EventTriggerListener::OnClickAddListener(btn.get(), [n] {
    if (RatePlane::instance) RatePlane::instance->UpdateStarNumState(n);
  }, true);
}

ENGINE_REGISTER_COMPONENT(RateButton, [](auto& t) {
  t.template Base<engine::Component>().Field("starNum", &RateButton::starNum);
});
