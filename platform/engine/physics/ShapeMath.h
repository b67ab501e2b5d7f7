#pragma once
// Exact ray tests against simple shapes in world space (ray casts use these, not the simulation).
#include "platform/engine/Math.h"
#include "platform/engine/render/Ray.h"

namespace engine::shapes {

/// Entry distance of a ray into a sphere; false when missed or when the origin is inside.
bool RaySphere(const Ray& ray, const Vector3& centre, float radius, float& t);
/// Entry distance into a capsule between `a` and `b`; `normal` at the entry point.
bool RayCapsule(const Ray& ray, const Vector3& a, const Vector3& b, float radius, float& t, Vector3& normal);
/// Ray against one triangle seen from its front (clockwise) side; t along the ray.
bool RayTriangle(const Vector3& o, const Vector3& d, const Vector3& a, const Vector3& b, const Vector3& c, float& t);

}  // namespace engine::shapes
