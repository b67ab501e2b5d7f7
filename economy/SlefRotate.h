#pragma once
// The drag area over the 3D preview: the shown model turns slowly on its own, and a drag turns it
// by hand (half a degree per pixel), fading the window while the finger is down.
#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/EventHandlers.h"

namespace tween {
class TweenAnimation;
}

class SlefRotate : public engine::Behaviour, public engine::ui::IPointerDownHandler, public engine::ui::IPointerUpHandler {
 public:
  /// Last pointer position of the drag.
  engine::Vector3 mousePos{0, 0, 0};
  /// Degrees per frame of the idle turn.
  float direction = 0.1f;
  /// The holder it turns (set by the window showing an item).
  engine::Ref<engine::Transform> weapon;
  /// The window's fade (set by the window).
  engine::Ref<tween::TweenAnimation> uiAni;
  /// A drag is under way.
  bool isTouch = false;

  void Update() override;
  void OnPointerDown(engine::ui::PointerEventData& data) override;
  void OnPointerUp(engine::ui::PointerEventData& data) override;

 private:
  engine::Routine Drag();
};
