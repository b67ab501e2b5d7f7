#pragma once
// An axis-aligned box in world (or mesh) space: centre and half size.
#include "platform/engine/Math.h"
#include "platform/engine/render/Ray.h"

namespace engine {

struct Bounds {
  Vector3 center{0, 0, 0};
  Vector3 extents{0, 0, 0};
  Bounds() = default;
  /// `size` is the full size, as the engine convention has it.
  Bounds(const Vector3& c, const Vector3& size) : center(c), extents(size * 0.5f) {}
  static Bounds FromMinMax(const Vector3& mn, const Vector3& mx);

  Vector3 size() const { return extents * 2.f; }
  Vector3 min() const { return center - extents; }
  Vector3 max() const { return center + extents; }
  void SetMinMax(const Vector3& mn, const Vector3& mx);
  /// Grows to include the point or box.
  void Encapsulate(const Vector3& p);
  void Encapsulate(const Bounds& b);
  void Expand(float amount) { extents += Vector3(amount * 0.5f); }
  bool Contains(const Vector3& p) const;
  bool Intersects(const Bounds& b) const;
  /// The point of the box nearest to `p` (p itself when inside).
  Vector3 ClosestPoint(const Vector3& p) const;
  float SqrDistance(const Vector3& p) const;
  /// Entry distance along the ray (0 when the origin is inside); false when missed.
  bool IntersectRay(const Ray& ray, float& distance) const;
  /// The box that holds this one after `m` (a world box of a local one).
  Bounds Transformed(const Matrix4x4& m) const;
  bool operator==(const Bounds&) const = default;
};

}  // namespace engine
