#pragma once
// Shakes a camera through a few random offsets around where it stood, ending exactly there.
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

class CameraShake : public engine::Component {
 public:
  engine::Vector3 startPosition{0, 0, 0};
  float min = 0.1f, max = 0.15f;
  int shakeCount = 8;
  bool isShake = false;
  double time = 0;
  engine::Vector3 fromPosition{0, 0, 0}, toPosition{0, 0, 0};
  /// Kept from one shake to the next, so later shakes are one move shorter.
  int curShakeCount = 0;

  /// Starts a shake around the camera's current position.
  void ToShake();
  void SetShakePosition();

  void Update() override;
};
