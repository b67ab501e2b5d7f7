#pragma once
// A capsule of total `height` along local axis `direction` (0 = X, 1 = Y, 2 = Z) with `radius`.
#include "platform/engine/physics/Collider.h"

namespace engine {

class CapsuleCollider : public Collider {
 public:
  float radius() const { return radius_; }
  void SetRadius(float r) {
    radius_ = r;
    ShapeChanged();
  }
  float height() const { return height_; }
  void SetHeight(float h) {
    height_ = h;
    ShapeChanged();
  }
  int direction() const { return direction_; }
  void SetDirection(int axis) {
    direction_ = axis;
    ShapeChanged();
  }
  bool Intersect(const Ray& ray, float& distance, Vector3& normal, int& triangle) const override;
  ColliderShape Shape(const Vector3& scale) const override;

  float radius_ = 0.5f, height_ = 2;
  int direction_ = 1;

 protected:
  Bounds LocalBounds() const override;

 private:
  /// World radius and the end points of the segment, for the current scale.
  void WorldSegment(Vector3& a, Vector3& b, float& r) const;
};

}  // namespace engine
