/*
 * Solves for the distance at which a ray enters a sphere, capsule or triangle. RayCapsule combines
 * a cylinder test for the side with RaySphere for the two ends and keeps the nearest entry. The
 * sphere test relies on a ray direction of unit length. Outputs are meaningful only when the
 * result is true.
 */
#include "platform/engine/physics/ShapeMath.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::shapes {

// Solves t² + 2bt + cc = 0 for its smaller root. From 5 units away, aimed at the centre of a
// sphere of radius 2: b = -5, cc = 21, disc = 4, so t = 3.
bool RaySphere(const Ray& ray, const Vector3& c, float r, float& t) {
  Vector3 m = ray.origin - c;
  float b = glm::dot(m, ray.direction);
  float cc = glm::dot(m, m) - r * r;
  if (cc <= 0) return false;  // inside
  if (b > 0) return false;    // pointing away
  float disc = b * b - cc;
  if (disc < 0) return false;
  t = -b - std::sqrt(disc);
  return t >= 0;
}

bool RayCapsule(const Ray& ray, const Vector3& a, const Vector3& b, float r, float& tOut, Vector3& normal) {
  // Inside the capsule: no hit, like the other shapes.
  Vector3 ab = b - a;
  float len2 = glm::dot(ab, ab);
  auto distToSegment = [&](const Vector3& p) {
    // A capsule whose ends coincide has no axis to project on and is treated as a sphere at a.
    float s = len2 > 0 ? std::clamp(glm::dot(p - a, ab) / len2, 0.f, 1.f) : 0.f;
    return glm::length(p - (a + ab * s));
  };
  if (distToSegment(ray.origin) <= r) return false;
  float best = std::numeric_limits<float>::infinity();
  Vector3 bestN(0);
  // The side: points at distance r from the infinite axis, between the end planes.
  if (len2 > 0) {
    Vector3 axis = ab / std::sqrt(len2);
    Vector3 m = ray.origin - a;
    // Removing the parts along the axis reduces the side to a ray against a circle.
    Vector3 dPerp = ray.direction - axis * glm::dot(ray.direction, axis);
    Vector3 mPerp = m - axis * glm::dot(m, axis);
    float qa = glm::dot(dPerp, dPerp), qb = 2 * glm::dot(dPerp, mPerp), qc = glm::dot(mPerp, mPerp) - r * r;
    float disc = qb * qb - 4 * qa * qc;
    // A tiny qa means the ray runs along the axis and can enter only through an end.
    if (qa > 1e-12f && disc >= 0) {
      float t = (-qb - std::sqrt(disc)) / (2 * qa);
      if (t >= 0) {
        Vector3 p = ray.GetPoint(t);
        float s = glm::dot(p - a, axis);
        // s is the distance along the axis from a; outside 0 to the capsule's length, the end
        // spheres decide.
        if (s >= 0 && s * s <= len2) {
          best = t;
          Vector3 onAxis = a + axis * s;
          bestN = vec::Normalize(p - onAxis);
        }
      }
    }
  }
  for (const Vector3& end : {a, b}) {
    float t;
    if (RaySphere(ray, end, r, t) && t < best) {
      best = t;
      bestN = vec::Normalize(ray.GetPoint(t) - end);
    }
  }
  if (!std::isfinite(best)) return false;
  tOut = best;
  normal = bestN;
  return true;
}

// u and v are the hit point's weights towards b and c. With a at the origin, b = (1, 0, 0), c =
// (0, 1, 0), a ray from (0.25, 0.25, 2) along (0, 0, -1) gives u = v = 0.25 and t = 2.
bool RayTriangle(const Vector3& o, const Vector3& d, const Vector3& a, const Vector3& b, const Vector3& c, float& t) {
  Vector3 e1 = b - a, e2 = c - a;
  Vector3 front = glm::cross(e1, e2);
  if (glm::dot(front, d) >= 0) return false;  // back face or edge-on
  Vector3 p = glm::cross(d, e2);
  float det = glm::dot(e1, p);
  // Keeps the division below away from a determinant near zero, as with a sliver triangle or a
  // grazing ray.
  if (std::fabs(det) < 1e-12f) return false;
  float inv = 1.f / det;
  Vector3 s = o - a;
  float u = glm::dot(s, p) * inv;
  if (u < 0 || u > 1) return false;
  Vector3 q = glm::cross(s, e1);
  float v = glm::dot(d, q) * inv;
  // A sum above 1 lies beyond the edge from b to c.
  if (v < 0 || u + v > 1) return false;
  t = glm::dot(e2, q) * inv;
  return t >= 0;
}

}  // namespace engine::shapes
