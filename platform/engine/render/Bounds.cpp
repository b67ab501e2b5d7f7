/*
 * Box arithmetic on a centre and half sizes, with corners worked out when needed. Both Encapsulate
 * overloads go through SetMinMax, and SqrDistance builds on ClosestPoint. Faces count as part of
 * the box in the containment and overlap tests.
 */
#include "platform/engine/render/Bounds.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

Bounds Bounds::FromMinMax(const Vector3& mn, const Vector3& mx) {
  Bounds b;
  b.SetMinMax(mn, mx);
  return b;
}

void Bounds::SetMinMax(const Vector3& mn, const Vector3& mx) {
  center = (mn + mx) * 0.5f;
  extents = (mx - mn) * 0.5f;
}

// A default box is a point at the origin, not empty: growing it by (2, 2, 2) gives 0 to 2 on each
// axis.
void Bounds::Encapsulate(const Vector3& p) { SetMinMax(glm::min(min(), p), glm::max(max(), p)); }
void Bounds::Encapsulate(const Bounds& b) { SetMinMax(glm::min(min(), b.min()), glm::max(max(), b.max())); }

bool Bounds::Contains(const Vector3& p) const {
  Vector3 d = glm::abs(p - center);
  return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
}

bool Bounds::Intersects(const Bounds& b) const {
  Vector3 d = glm::abs(b.center - center), e = extents + b.extents;
  return d.x <= e.x && d.y <= e.y && d.z <= e.z;
}

Vector3 Bounds::ClosestPoint(const Vector3& p) const { return glm::clamp(p, min(), max()); }

float Bounds::SqrDistance(const Vector3& p) const {
  Vector3 d = ClosestPoint(p) - p;
  return glm::dot(d, d);
}

bool Bounds::IntersectRay(const Ray& ray, float& distance) const {
  // Keeps the stretch of the ray inside all slabs so far; starting at 0 rejects boxes behind the
  // origin.
  float tMin = 0, tMax = std::numeric_limits<float>::infinity();
  Vector3 mn = min(), mx = max();
  for (int i = 0; i < 3; ++i) {
    // A ray parallel to this slab never crosses its faces, so only the origin decides, and no
    // division by nearly zero happens.
    if (std::fabs(ray.direction[i]) < 1e-12f) {
      if (ray.origin[i] < mn[i] || ray.origin[i] > mx[i]) return false;
      continue;
    }
    float inv = 1.f / ray.direction[i];
    float t0 = (mn[i] - ray.origin[i]) * inv, t1 = (mx[i] - ray.origin[i]) * inv;
    if (t0 > t1) std::swap(t0, t1);
    tMin = std::max(tMin, t0);
    tMax = std::min(tMax, t1);
    if (tMin > tMax) return false;
  }
  distance = tMin;
  return true;
}

Bounds Bounds::Transformed(const Matrix4x4& m) const {
  Vector3 c = Vector3(m * Vector4(center, 1.f));
  Vector3 e{0};
  // Absolute values add up each axis's furthest reach: half sizes of 1 turned 45 degrees about z
  // reach about 1.41 in x and y.
  for (int col = 0; col < 3; ++col) e += glm::abs(Vector3(m[col])) * extents[col];
  Bounds out;
  out.center = c;
  out.extents = e;
  return out;
}

}  // namespace engine
