#include "platform/engine/physics/BoxCollider.h"

#include <cmath>
#include <limits>

#include "platform/engine/Reflection.h"

namespace engine {

bool BoxCollider::Intersect(const Ray& ray, float& distance, Vector3& normal, int& triangle) const {
  // Slabs in the box's local space; the direction keeps its world length, so t stays in world units.
  const WorldCache& w = world();
  Vector3 o = Vector3(w.inverse * Vector4(ray.origin, 1.f));
  Vector3 d = Vector3(w.inverse * Vector4(ray.direction, 0.f));
  Vector3 mn = center_ - size_ * 0.5f, mx = center_ + size_ * 0.5f;
  float tNear = -std::numeric_limits<float>::infinity(), tFar = std::numeric_limits<float>::infinity();
  int axis = -1;
  float sign = 0;
  for (int i = 0; i < 3; ++i) {
    if (std::fabs(d[i]) < 1e-12f) {
      if (o[i] < mn[i] || o[i] > mx[i]) return false;
      continue;
    }
    float t0 = (mn[i] - o[i]) / d[i], t1 = (mx[i] - o[i]) / d[i];
    float s = -1;  // entering through the min face
    if (t0 > t1) {
      std::swap(t0, t1);
      s = 1;
    }
    if (t0 > tNear) {
      tNear = t0;
      axis = i;
      sign = s;
    }
    tFar = std::min(tFar, t1);
    if (tNear > tFar) return false;
  }
  // Rays that start inside do not hit the box they leave.
  if (axis < 0 || tNear < 0) return false;
  Vector3 nl(0);
  nl[axis] = sign;
  normal = vec::Normalize(Vector3(glm::transpose(w.inverse) * Vector4(nl, 0.f)));
  distance = tNear;
  triangle = -1;
  return true;
}

ColliderShape BoxCollider::Shape(const Vector3& scale) const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Box;
  s.halfExtents = glm::abs(size_ * scale) * 0.5f;
  return s;
}

ENGINE_REGISTER_COMPONENT(BoxCollider, [](auto& t) {
  t.template Base<Collider>().Field("size", &BoxCollider::size_);
});

}  // namespace engine
