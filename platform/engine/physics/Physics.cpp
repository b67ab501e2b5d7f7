/*
 * Answers ray and overlap queries by walking PhysicsWorld's list of live colliders, so they work
 * even when no simulation has been opened. Ray queries go through Cast, which filters by trigger
 * setting and layer, drops colliders whose bounds are missed, then lets the collider test its
 * exact shape. The public overloads differ in what they do with each hit: keep the nearest, or
 * collect and sort. Gravity and the trigger default are stored in PhysicsWorld, and Simulate
 * drives it by hand.
 */
#include "platform/engine/physics/Physics.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "platform/engine/physics/Rigidbody.h"

namespace engine {
namespace {
bool WantTriggers(QueryTriggerInteraction q) {
  return q == QueryTriggerInteraction::Collide ||
         (q == QueryTriggerInteraction::UseGlobal && PhysicsWorld::Get().queriesHitTriggers);
}

// The mask holds one bit per layer: layer 2 tests bit value 4, the one DefaultRaycastLayers
// clears, so such objects are skipped by default.
bool Eligible(const Collider* c, int layerMask, bool triggers) {
  if (c->isTrigger() && !triggers) return false;
  return (layerMask & (1 << c->gameObject()->layer())) != 0;
}

// Calls add in list order, not by distance, so a caller that cares about distance must compare or
// sort for itself.
template <class F>
void Cast(const Ray& ray, float maxDistance, int layerMask, QueryTriggerInteraction q, F&& add) {
  // A unit direction gives 1 here and a zero one gives 0, so the threshold separates them without
  // an exact float comparison.
  if (glm::dot(ray.direction, ray.direction) < 0.5f) return;  // no direction
  bool triggers = WantTriggers(q);
  for (Collider* c : PhysicsWorld::Get().colliders()) {
    if (!Eligible(c, layerMask, triggers)) continue;
    float entry;
    // The shape lies within its bounds, so when even the bounds are entered beyond maxDistance the
    // exact test can be skipped.
    if (!c->bounds().IntersectRay(ray, entry) || entry > maxDistance) continue;
    RaycastHit hit;
    if (c->Raycast(ray, hit, maxDistance)) add(hit);
  }
}
}  // namespace

Transform* Collision::transform() const { return gameObject ? gameObject->transform() : nullptr; }
Transform* RaycastHit::transform() const { return collider ? collider->transform() : nullptr; }
GameObject* RaycastHit::gameObject() const { return collider ? collider->gameObject() : nullptr; }
Rigidbody* RaycastHit::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask, QueryTriggerInteraction q) {
  bool found = false;
  Cast(ray, maxDistance, layerMask, q, [&](const RaycastHit& h) {
    // found is checked first because the caller's hit may hold an old distance. The strict
    // comparison keeps the earlier collider on a tie, and a miss leaves hit untouched.
    if (!found || h.distance < hit.distance) hit = h;
    found = true;
  });
  return found;
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      int layerMask, QueryTriggerInteraction q) {
  return Raycast(Ray(origin, direction), hit, maxDistance, layerMask, q);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask) {
  RaycastHit hit;
  return Raycast(Ray(origin, direction), hit, maxDistance, layerMask);
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask, QueryTriggerInteraction q) {
  std::vector<RaycastHit> hits;
  Cast(ray, maxDistance, layerMask, q, [&](const RaycastHit& h) { hits.push_back(h); });
  // Stable, so hits at equal distance stay in the order the colliders went live.
  std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
  return hits;
}

std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                            int layerMask, QueryTriggerInteraction q) {
  return RaycastAll(Ray(origin, direction), maxDistance, layerMask, q);
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& position, float radius, int layerMask,
                                              QueryTriggerInteraction q) {
  std::vector<Collider*> out;
  bool triggers = WantTriggers(q);
  // Both sides are squared, so a radius of 2 accepts squared distances up to 4, touching included.
  for (Collider* c : PhysicsWorld::Get().colliders())
    if (Eligible(c, layerMask, triggers) && c->bounds().SqrDistance(position) <= radius * radius) out.push_back(c);
  return out;
}

Vector3 Physics::gravity() { return PhysicsWorld::Get().gravity(); }
void Physics::SetGravity(const Vector3& g) { PhysicsWorld::Get().SetGravity(g); }
bool Physics::queriesHitTriggers() { return PhysicsWorld::Get().queriesHitTriggers; }
void Physics::SetQueriesHitTriggers(bool on) { PhysicsWorld::Get().queriesHitTriggers = on; }

void Physics::Simulate(float dt) {
  // Step only queues contacts. Delivering them straight after makes the callbacks run before this
  // returns.
  PhysicsWorld::Get().Step(dt);
  PhysicsWorld::Get().DeliverContacts();
}

}  // namespace engine
