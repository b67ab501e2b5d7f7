/*
 * Turns the weapon transform about the world's Y axis, from Update while idle and from the Drag
 * routine while the button is held.
 */
#include "economy/SlefRotate.h"

#include "platform/engine/Input.h"
#include "platform/engine/Reflection.h"
#include "platform/tween/TweenAnimation.h"

void SlefRotate::Update() {
  if (isTouch || !weapon) return;
  weapon->Rotate({0, 1, 0}, -direction, engine::Space::World);
}

void SlefRotate::OnPointerDown(engine::ui::PointerEventData&) {
  isTouch = true;
  // Starting from the present position keeps the model from jumping on the first step.
  mousePos = engine::Input::mousePosition();
  StopRoutine("Drag");
  StartRoutine("Drag", Drag());
}

engine::Routine SlefRotate::Drag() {
  while (engine::Input::GetMouseButton(0) && weapon) {
    if (uiAni) uiAni->PlayForward();
    const engine::Vector3 now = engine::Input::mousePosition();
    // Moving 20 pixels right since the last step gives 0.5 * -20, a turn of -10 degrees.
    weapon->Rotate({0, 1, 0}, 0.5f * (mousePos.x - now.x), engine::Space::World);
    mousePos = now;
    co_await engine::NextFrame();
  }
}

void SlefRotate::OnPointerUp(engine::ui::PointerEventData&) {
  isTouch = false;
  if (uiAni) uiAni->PlayBackwards();
}

ENGINE_REGISTER_COMPONENT(SlefRotate, [](auto& t) {
  t.template Base<engine::Behaviour>().Field("direction", &SlefRotate::direction);
});
