/*
 * Answers ray queries and supplies the simulation shape for a sphere, both sized by the largest
 * scale axis so that it stays round under uneven scale.
 */
#include "platform/engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Reflection.h"
#include "platform/engine/physics/ShapeMath.h"

namespace engine {

bool SphereCollider::Intersect(const Ray& ray, float& distance, Vector3& normal, int& triangle) const {
  const WorldCache& w = world();
  Vector3 c = Vector3(w.matrix * Vector4(center_, 1.f));
  float r = radius_ * std::max({w.scale.x, w.scale.y, w.scale.z});
  if (!shapes::RaySphere(ray, c, r, distance)) return false;
  normal = vec::Normalize(ray.GetPoint(distance) - c);
  triangle = -1;
  return true;
}

ColliderShape SphereCollider::Shape(const Vector3& scale) const {
  // Mirroring makes scale negative: radius 0.5 at scale (-2, 1, 1) gives 1 here, but 0.5 without
  // the absolute value.
  Vector3 s = glm::abs(scale);
  ColliderShape shape;
  shape.kind = ColliderShape::Kind::Sphere;
  shape.radius = radius_ * std::max({s.x, s.y, s.z});
  return shape;
}

ENGINE_REGISTER_COMPONENT(SphereCollider, [](auto& t) {
  t.template Base<Collider>().Field("radius", &SphereCollider::radius_);
});

}  // namespace engine
