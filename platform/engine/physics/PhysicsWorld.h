#pragma once
// The list of live colliders the queries walk, and the simulation behind bodies, opened from the
// physics module when the first body goes live. Internal to the physics library; game code uses
// Physics, Collider and Rigidbody.
#include <memory>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/physics/Simulation.h"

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
  /// The simulation once a body has gone live; nullptr before, and when the module cannot load
  /// (bodies then stay where they are; ray casts still work).
  Simulation* simulation() const { return simulation_.get(); }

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
  /// Opens the simulation the first time a body needs it (once: a failure is reported once).
  Simulation* Open();

  struct Contact {
    Ref<Collider> a, b;
    Vector3 point, normalOnB, velocityA, velocityB;
  };
  std::unique_ptr<Simulation> simulation_;
  bool opened_ = false;
  std::vector<Collider*> colliders_;
  std::vector<Contact> pending_;
  std::vector<SimulationContact> began_;
  Vector3 gravity_{0, -9.81f, 0};
};

}  // namespace engine
