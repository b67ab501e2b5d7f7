#pragma once
// Spins its object at a constant rate.
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Transform.h"

class Tav_RotateObject : public engine::Component {
 public:
  /// Degrees per second about x, y and z.
  engine::Vector3 rotateSpeed{0, 0, 0};
  /// Rotates in world space rather than in the object's own.
  bool worldSpace = false;

  void Update() override;
};
