#pragma once
// A half-line: an origin and a unit direction.
#include "platform/engine/Math.h"

namespace engine {

struct Ray {
  Vector3 origin{0, 0, 0};
  /// Always of unit length (a zero direction stays zero).
  Vector3 direction{0, 0, 1};
  Ray() = default;
  Ray(const Vector3& o, const Vector3& d) : origin(o), direction(vec::Normalize(d)) {}
  Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
