/*
 * Turns a capsule, given by radius, height and one local axis, into what ray casts and the
 * simulation need. Ray tests go through WorldSegment, which reduces it to a segment and a radius
 * in world space, while Shape gives the same measures unplaced for a given scale. Both scale the
 * radius by the larger of the two scales across the axis, so the capsule stays round under uneven
 * scale.
 */
#include "platform/engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Reflection.h"
#include "platform/engine/physics/ShapeMath.h"

namespace engine {
namespace {
int Axis(int d) { return std::clamp(d, 0, 2); }
}  // namespace

Bounds CapsuleCollider::LocalBounds() const {
  Vector3 size(radius_ * 2);
  // A height below the diameter counts as the diameter, which leaves a sphere.
  size[Axis(direction_)] = std::max(height_, radius_ * 2);
  return Bounds(center_, size);
}

void CapsuleCollider::WorldSegment(Vector3& a, Vector3& b, float& r) const {
  const WorldCache& w = world();
  int ax = Axis(direction_);
  float across = 0;
  for (int i = 0; i < 3; ++i)
    if (i != ax) across = std::max(across, w.scale[i]);
  r = radius_ * across;
  // Radius 0.5 and height 2 along Y at scale (1, 3, 2) give r = 1 and half = 3 - 1 = 2.
  float half = std::max(height_ * w.scale[ax] * 0.5f - r, 0.f);
  Vector3 c = Vector3(w.matrix * Vector4(center_, 1.f));
  Vector3 axis = vec::Normalize(Vector3(w.matrix[ax]));
  a = c - axis * half;
  b = c + axis * half;
}

bool CapsuleCollider::Intersect(const Ray& ray, float& distance, Vector3& normal, int& triangle) const {
  Vector3 a, b;
  float r;
  WorldSegment(a, b, r);
  triangle = -1;
  return shapes::RayCapsule(ray, a, b, r, distance, normal);
}

ColliderShape CapsuleCollider::Shape(const Vector3& scale) const {
  Vector3 s = glm::abs(scale);
  int ax = Axis(direction_);
  float across = 0;
  for (int i = 0; i < 3; ++i)
    if (i != ax) across = std::max(across, s[i]);
  ColliderShape shape;
  shape.kind = ColliderShape::Kind::Capsule;
  shape.axis = ax;
  shape.radius = radius_ * across;
  shape.cylinder = std::max(height_ * s[ax] - 2 * shape.radius, 0.f);
  return shape;
}

ENGINE_REGISTER_COMPONENT(CapsuleCollider, [](auto& t) {
  t.template Base<Collider>()
      .Field("radius", &CapsuleCollider::radius_)
      .Field("height", &CapsuleCollider::height_)
      .Field("direction", &CapsuleCollider::direction_);
});

}  // namespace engine
