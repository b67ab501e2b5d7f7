#pragma once
// The rigid-body dynamics behind colliders and bodies. It lives in the physics module
// (longshot-bullet.so, on Bullet), which is loaded when the first body goes live: ray casts and
// overlaps are ours and need none of it, so a run without bodies never maps Bullet.
// Internal to the physics library and its module; game code uses Physics, Collider and Rigidbody.
#include <vector>

#include "platform/engine/Math.h"

namespace engine {

class Collider;
class Rigidbody;

/// A pair of colliders that started touching in a step. Bullet's normal points from B to A.
struct SimulationContact {
  Collider* a = nullptr;
  Collider* b = nullptr;
  Vector3 point{0}, normalOnB{0};
  /// Each side's velocity just before the step.
  Vector3 velocityA{0}, velocityB{0};
};

/// Made over the world's list of live colliders, which it reads whenever it brings its bodies and
/// static shapes up to date.
class Simulation {
 public:
  virtual ~Simulation() = default;

  /// A collider left the world; a body whose shape used it is rebuilt before the shape goes.
  virtual void RemoveCollider(Collider* c) = 0;
  /// A collider's settings changed.
  virtual void MarkChanged(Collider* c) = 0;
  virtual void AddBody(Rigidbody* rb) = 0;
  virtual void RemoveBody(Rigidbody* rb) = 0;
  /// A body's settings changed: it is rebuilt, keeping its motion.
  virtual void MarkChanged(Rigidbody* rb) = 0;
  virtual void SetGravity(const Vector3& g) = 0;

  /// One step over the live colliders: transforms in, simulation, transforms out; the pairs that
  /// began touching are appended to `began`.
  virtual void Step(float dt, std::vector<SimulationContact>& began) = 0;
  /// Forgets which pairs touch (engine reset).
  virtual void ForgetContacts() = 0;

  // A live body's motion (zero, or nothing done, for a body that is not live). Setting motion or
  // pushing wakes the body.
  virtual Vector3 Velocity(Rigidbody* rb) = 0;
  virtual void SetVelocity(Rigidbody* rb, const Vector3& v) = 0;
  virtual Vector3 AngularVelocity(Rigidbody* rb) = 0;
  virtual void SetAngularVelocity(Rigidbody* rb, const Vector3& v) = 0;
  /// A force through the centre of mass, over the next step.
  virtual void ApplyForce(Rigidbody* rb, const Vector3& force) = 0;
  /// An instant push through the centre of mass.
  virtual void ApplyImpulse(Rigidbody* rb, const Vector3& impulse) = 0;
  virtual bool IsSleeping(Rigidbody* rb) = 0;
  virtual void WakeUp(Rigidbody* rb) = 0;
};

}  // namespace engine
