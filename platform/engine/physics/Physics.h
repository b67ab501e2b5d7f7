#pragma once
// Queries against the colliders of active objects, and the simulation's settings.
//
// Ray casts are exact per shape and reach without limit unless given a distance. Every hit comes
// back ordered by distance from the ray's origin (ties in the order the colliders went live);
// trigger colliders are hit unless asked otherwise; a ray starting inside a shape does not hit it.
#include <limits>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/physics/Collision.h"
#include "platform/engine/render/Ray.h"

namespace engine {

class Collider;

enum class QueryTriggerInteraction { UseGlobal = 0, Ignore = 1, Collide = 2 };

class Physics {
 public:
  /// Every layer but "Ignore Raycast" (layer 2).
  static constexpr int DefaultRaycastLayers = ~(1 << 2);
  static constexpr int AllLayers = -1;
  static constexpr float Infinity = std::numeric_limits<float>::infinity();

  static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance = Infinity,
                      int layerMask = DefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Infinity, int layerMask = DefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  /// True when anything is hit (no hit data).
  static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = Infinity,
                      int layerMask = DefaultRaycastLayers);
  static std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction,
                                            float maxDistance = Infinity, int layerMask = DefaultRaycastLayers,
                                            QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = Infinity,
                                            int layerMask = DefaultRaycastLayers,
                                            QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  /// Every collider whose bounds overlap the sphere.
  static std::vector<Collider*> OverlapSphere(const Vector3& position, float radius, int layerMask = AllLayers,
                                              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

  /// (0, -9.81, 0) by default.
  static Vector3 gravity();
  static void SetGravity(const Vector3& g);
  /// Whether queries hit triggers when asked with UseGlobal (true by default).
  static bool queriesHitTriggers();
  static void SetQueriesHitTriggers(bool on);
  /// Runs one simulation step of `dt` seconds now, with its contact callbacks (tests, tools).
  static void Simulate(float dt);
};

}  // namespace engine
