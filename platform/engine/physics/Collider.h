#pragma once
// Base of the shapes that take part in physics and ray casts. A collider counts while it is
// enabled on an active object; with a Rigidbody on its object (or a parent) it moves with that body,
// otherwise it is static scenery.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/render/Bounds.h"
#include "platform/engine/render/Ray.h"

namespace engine {

class Rigidbody;
struct RaycastHit;

/// What the simulation builds a collider's shape from: already scaled, centred on the origin.
struct ColliderShape {
  enum class Kind { Empty, Box, Sphere, Capsule, ConvexHull, TriangleMesh };
  Kind kind = Kind::Empty;
  Vector3 halfExtents{0};  ///< Box.
  float radius = 0;        ///< Sphere, Capsule.
  float cylinder = 0;      ///< Capsule: the length between the centres of its two caps.
  int axis = 1;            ///< Capsule: along x (0), y (1) or z (2).
  /// ConvexHull: the points it wraps; TriangleMesh: three corners for each triangle.
  std::vector<Vector3> points;
};

class Collider : public Component {
 public:
  Collider();
  ~Collider() override;

  /// Triggers are hit by ray casts and overlaps but make no contacts.
  bool isTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool on);
  /// Centre of the shape in the object's local space.
  const Vector3& center() const { return center_; }
  void SetCenter(const Vector3& c);
  /// World-space box around the shape.
  Bounds bounds() const;
  /// The body this collider moves with, if any.
  Rigidbody* attachedRigidbody() const;
  /// Nearest hit of a ray against this collider alone, within `maxDistance`.
  bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const;
  /// The point of the shape's bounds nearest to `p`.
  Vector3 ClosestPointOnBounds(const Vector3& p) const { return bounds().ClosestPoint(p); }

  void OnEnable() override;
  void OnDisable() override;

  // ---- for the physics world ----
  /// World matrix of the object, and the cached data derived from it (refreshed on change).
  struct WorldCache {
    Matrix4x4 matrix{0.f};
    Matrix4x4 inverse{1.f};
    Bounds bounds;
    Vector3 scale{1};
    uint64_t shapeVersion = 0;
  };
  const WorldCache& world() const;
  /// Exact test in world space; `distance` along the unit ray direction.
  virtual bool Intersect(const Ray& ray, float& distance, Vector3& normal, int& triangle) const = 0;
  /// The shape for the current scale, its centre at the origin of the shape.
  virtual ColliderShape Shape(const Vector3& scale) const = 0;
  /// Grows whenever the shape's settings change.
  uint64_t shapeVersion() const { return shapeVersion_; }

  bool isTrigger_ = false;
  Vector3 center_{0};

 protected:
  /// Local box of the shape, before the object's transform.
  virtual Bounds LocalBounds() const = 0;
  /// Settings changed: caches and the simulated shape are rebuilt.
  void ShapeChanged();

 private:
  mutable WorldCache cache_;
  uint64_t shapeVersion_ = 1;
};

}  // namespace engine
