#pragma once
// A box of `size` around `center`, in the object's local space.
#include "platform/engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
 public:
  const Vector3& size() const { return size_; }
  void SetSize(const Vector3& s) {
    size_ = s;
    ShapeChanged();
  }
  bool Intersect(const Ray& ray, float& distance, Vector3& normal, int& triangle) const override;
  ColliderShape Shape(const Vector3& scale) const override;

  Vector3 size_{1, 1, 1};

 protected:
  Bounds LocalBounds() const override { return Bounds(center_, size_); }
};

}  // namespace engine
