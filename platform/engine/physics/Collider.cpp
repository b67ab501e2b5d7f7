/*
 * Keeps a collider registered with the physics world while it is enabled, and caches the
 * world-space data that ray tests and bounds read. Setters go through ShapeChanged, which raises
 * the version that makes the cache stale and tells the world. Movement needs no such call, since
 * world() compares the object's current matrix with the cached one on each use.
 */
#include "platform/engine/physics/Collider.h"

#include <cstring>

#include "platform/engine/Reflection.h"
#include "platform/engine/Transform.h"
#include "platform/engine/physics/Collision.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "platform/engine/physics/Rigidbody.h"

namespace engine {

Collider::Collider() = default;
Collider::~Collider() { PhysicsWorld::Get().RemoveCollider(this); }

void Collider::OnEnable() { PhysicsWorld::Get().AddCollider(this); }
void Collider::OnDisable() { PhysicsWorld::Get().RemoveCollider(this); }

void Collider::SetIsTrigger(bool on) {
  isTrigger_ = on;
  ShapeChanged();
}
void Collider::SetCenter(const Vector3& c) {
  center_ = c;
  ShapeChanged();
}
void Collider::ShapeChanged() {
  ++shapeVersion_;
  PhysicsWorld::Get().MarkChanged(this);
}

const Collider::WorldCache& Collider::world() const {
  const Matrix4x4& m = transform()->localToWorldMatrix();
  // The cached version starts at 0 and shapeVersion_ at 1, so the first call fills the cache.
  if (cache_.shapeVersion != shapeVersion_ || std::memcmp(&m, &cache_.matrix, sizeof(Matrix4x4)) != 0) {
    cache_.matrix = m;
    cache_.inverse = glm::inverse(m);
    // Column lengths are never negative, so mirroring shows in the matrix but not in scale.
    cache_.scale = {glm::length(Vector3(m[0])), glm::length(Vector3(m[1])), glm::length(Vector3(m[2]))};
    cache_.bounds = LocalBounds().Transformed(m);
    cache_.shapeVersion = shapeVersion_;
  }
  return cache_;
}

Bounds Collider::bounds() const { return world().bounds; }

Rigidbody* Collider::attachedRigidbody() const { return GetComponentInParent<Rigidbody>(); }

bool Collider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
  float d;
  Vector3 n;
  int tri = -1;
  // The distance is read only after a hit, as Intersect may leave it unset on a miss.
  if (!Intersect(ray, d, n, tri) || d > maxDistance) return false;
  hit.point = ray.GetPoint(d);
  hit.normal = n;
  hit.distance = d;
  hit.collider = const_cast<Collider*>(this);
  hit.triangleIndex = tri;
  return true;
}

ENGINE_REGISTER_COMPONENT(Collider, [](auto& t) {
  t.template Base<Component>().Field("isTrigger", &Collider::isTrigger_).Field("center", &Collider::center_);
});

}  // namespace engine
