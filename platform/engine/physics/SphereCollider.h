#pragma once
// A sphere around `center`; its radius grows with the largest axis of the object's scale.
#include "platform/engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
 public:
  float radius() const { return radius_; }
  void SetRadius(float r) {
    radius_ = r;
    ShapeChanged();
  }
  bool Intersect(const Ray& ray, float& distance, Vector3& normal, int& triangle) const override;
  ColliderShape Shape(const Vector3& scale) const override;

  float radius_ = 0.5f;

 protected:
  Bounds LocalBounds() const override { return Bounds(center_, Vector3(radius_ * 2)); }
};

}  // namespace engine
