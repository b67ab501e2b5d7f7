#pragma once
// What a contact callback receives, and the result of a ray cast.
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct ContactPoint {
  Vector3 point{0};
  /// Points from the other collider toward the receiving one (out of the surface that was hit).
  Vector3 normal{0, 1, 0};
  float separation = 0;
};

/// Passed to OnCollisionEnter of the components of each object in a new contact.
struct Collision {
  /// The other object's collider, body and object.
  Ref<Collider> collider;
  Ref<Rigidbody> rigidbody;
  Ref<GameObject> gameObject;
  /// The other body's velocity minus the receiver's, just before the contact (a ball falling onto
  /// a floor receives an upward vector as long as its impact speed).
  Vector3 relativeVelocity{0};
  std::vector<ContactPoint> contacts;
  Transform* transform() const;
  int contactCount() const { return int(contacts.size()); }
  const ContactPoint& GetContact(int i) const { return contacts.at(std::size_t(i)); }
};

/// One hit of a ray cast. The collider reference tests false once its object is destroyed.
struct RaycastHit {
  Vector3 point{0};
  /// The surface normal at the point, in world space.
  Vector3 normal{0};
  /// From the ray's origin, in world units.
  float distance = 0;
  Ref<Collider> collider;
  /// The hit triangle for mesh colliders, else -1.
  int triangleIndex = -1;
  Transform* transform() const;
  GameObject* gameObject() const;
  Rigidbody* rigidbody() const;
};

}  // namespace engine
