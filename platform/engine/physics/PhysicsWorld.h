#pragma once
// The simulation behind colliders and bodies (on Bullet), and the list the queries walk.
// Internal to the physics library; game code uses Physics, Collider and Rigidbody.
#include <memory>
#include <vector>

#include "platform/engine/Math.h"

class btRigidBody;

namespace engine {

class Collider;
class Rigidbody;

class PhysicsWorld {
 public:
  /// Lives for the whole process (colliders may leave it while the process exits).
  static PhysicsWorld& Get();

  void AddCollider(Collider* c);
  void RemoveCollider(Collider* c);
  void MarkChanged(Collider* c);
  void AddBody(Rigidbody* rb);
  void RemoveBody(Rigidbody* rb);
  void MarkChanged(Rigidbody* rb);
  /// The simulated body of a live Rigidbody (made now if needed), or nullptr.
  btRigidBody* BodyOf(Rigidbody* rb);

  /// Live colliders in the order they went live.
  const std::vector<Collider*>& colliders() const { return colliders_; }

  /// One step: transforms in, simulation, transforms out, new contacts gathered.
  void Step(float dt);
  /// Calls OnCollisionEnter for the contacts the last steps found.
  void DeliverContacts();

  Vector3 gravity() const { return gravity_; }
  void SetGravity(const Vector3& g);
  bool queriesHitTriggers = true;
  /// Back to the defaults (engine reset).
  void Reset();

 private:
  PhysicsWorld();
  ~PhysicsWorld();
  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::vector<Collider*> colliders_;
  Vector3 gravity_{0, -9.81f, 0};
};

}  // namespace engine
