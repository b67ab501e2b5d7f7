#pragma once
// Aiming by finger: the drag sums set a turning rate (a joystick), the rig keeps turning while the
// finger rests, and press and release start and end the aim.
#include "platform/engine/Behaviour.h"
#include "platform/engine/Object.h"
#include "platform/engine/ui/EventHandlers.h"

namespace engine {
class Transform;
}

class PlayerDragCode : public engine::Behaviour,
                       public engine::ui::IPointerDownHandler,
                       public engine::ui::IPointerUpHandler,
                       public engine::ui::IBeginDragHandler,
                       public engine::ui::IDragHandler {
 public:
  static constexpr int kNoFinger = -10;

  float maxImumX = 70, minImumX = -70;
  float maxImumY = 60, minImumy = -60;
  float maxRotateSpeed = 30, minRotateSpeed = -30;
  /// Drag sums in screen pixels: the yaw and pitch rates.
  float maxX = 0, maxY = 0;
  /// Degrees per second per pixel of drag sum.
  float speeds = 0.06f;
  int currentFingerId = kNoFinger;
  int withOutDragIdNum = kNoFinger;
  bool _isCanDragged = false;
  /// Root of the player's rig.
  engine::Ref<engine::Transform> _localPlayer;

  void SetCanDrag();
  void SetCannotDrag();
  bool isCanDragged() const { return _isCanDragged; }

  void OnPointerDown(engine::ui::PointerEventData& data) override;
  void OnPointerUp(engine::ui::PointerEventData& data) override;
  void OnBeginDrag(engine::ui::PointerEventData& data) override;
  void OnDrag(engine::ui::PointerEventData& data) override;

  void Start() override;
  void Update() override;
};
