/*
 * Keeps a body's settings in its own fields, while its motion lives in the simulation. Setters
 * store the value and call MarkChanged, so the simulation rebuilds the body with it. Enabling adds
 * the body to PhysicsWorld, and disabling or destroying removes it. Velocity and force calls go
 * straight to the simulation, and have no effect or return zero when there is none or the body is
 * kinematic.
 */
#include "platform/engine/physics/Rigidbody.h"

#include "platform/engine/Reflection.h"
#include "platform/engine/Transform.h"
#include "platform/engine/physics/PhysicsWorld.h"

namespace engine {
namespace {
// Null until a body has gone live, and also when the module failed to load, so callers must check
// it.
Simulation* Sim() { return PhysicsWorld::Get().simulation(); }
}  // namespace

Rigidbody::Rigidbody() = default;
Rigidbody::~Rigidbody() { PhysicsWorld::Get().RemoveBody(this); }

void Rigidbody::OnEnable() { PhysicsWorld::Get().AddBody(this); }
void Rigidbody::OnDisable() { PhysicsWorld::Get().RemoveBody(this); }

void Rigidbody::SetMass(float m) {
  mass_ = m;
  PhysicsWorld::Get().MarkChanged(this);
}
void Rigidbody::SetUseGravity(bool on) {
  useGravity_ = on;
  PhysicsWorld::Get().MarkChanged(this);
}
void Rigidbody::SetIsKinematic(bool on) {
  // Without this, setting the value a free body already has would stop it in mid-motion.
  if (isKinematic_ == on) return;
  isKinematic_ = on;
  // Goes to the simulation directly, since this class's own SetVelocity ignores a body that has
  // just become kinematic.
  if (Simulation* s = Sim()) {
    // A held body lets go from rest.
    s->SetVelocity(this, Vector3(0));
    s->SetAngularVelocity(this, Vector3(0));
  }
  // Comes last because the rebuild keeps the body's motion, which has to be zero by then.
  PhysicsWorld::Get().MarkChanged(this);
}
void Rigidbody::SetDrag(float d) {
  drag_ = d;
  PhysicsWorld::Get().MarkChanged(this);
}
void Rigidbody::SetAngularDrag(float d) {
  angularDrag_ = d;
  PhysicsWorld::Get().MarkChanged(this);
}

Vector3 Rigidbody::velocity() const {
  Simulation* s = Sim();
  return s && !isKinematic_ ? s->Velocity(const_cast<Rigidbody*>(this)) : Vector3(0);
}
void Rigidbody::SetVelocity(const Vector3& v) {
  if (Simulation* s = Sim(); s && !isKinematic_) s->SetVelocity(this, v);
}
Vector3 Rigidbody::angularVelocity() const {
  Simulation* s = Sim();
  return s && !isKinematic_ ? s->AngularVelocity(const_cast<Rigidbody*>(this)) : Vector3(0);
}
void Rigidbody::SetAngularVelocity(const Vector3& v) {
  if (Simulation* s = Sim(); s && !isKinematic_) s->SetAngularVelocity(this, v);
}
Vector3 Rigidbody::position() const { return transform()->position(); }

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
  Simulation* s = Sim();
  if (!s || isKinematic_) return;
  switch (mode) {
    case ForceMode::Force: s->ApplyForce(this, force); break;
    // Scaled by mass so that the mass cancels out: an acceleration of 3 on a mass of 2 is applied
    // as a force of 6.
    case ForceMode::Acceleration: s->ApplyForce(this, force * mass_); break;
    case ForceMode::Impulse: s->ApplyImpulse(this, force); break;
    // Adds to the current velocity without regard to mass.
    case ForceMode::VelocityChange: s->SetVelocity(this, s->Velocity(this) + force); break;
  }
}

void Rigidbody::AddExplosionForce(float force, const Vector3& position, float radius, float upwardsModifier,
                                  ForceMode mode) {
  // Lowering the centre tilts the push upwards. It also changes the distance, and with it the
  // falloff below.
  Vector3 centre = position - Vector3(0, upwardsModifier, 0);
  Vector3 away = transform()->position() - centre;
  float distance = glm::length(away);
  if (radius > 0 && distance > radius) return;
  // With radius 10 and distance 4 the falloff is 0.6, so a force of 100 pushes with 60. A radius
  // of zero or less means no limit and no falloff.
  float falloff = radius > 0 ? 1.f - distance / radius : 1.f;
  // At the centre itself there is no direction to divide out, so the push goes straight up.
  Vector3 dir = distance > 1e-6f ? away / distance : vec3::up;
  AddForce(dir * force * falloff, mode);
}

// Only the transform is written here; the simulation picks it up at its next step.
void Rigidbody::MovePosition(const Vector3& p) { transform()->SetPosition(p); }

bool Rigidbody::IsSleeping() const {
  Simulation* s = Sim();
  return s && s->IsSleeping(const_cast<Rigidbody*>(this));
}
void Rigidbody::WakeUp() {
  if (Simulation* s = Sim()) s->WakeUp(this);
}

ENGINE_REGISTER_COMPONENT(Rigidbody, [](auto& t) {
  t.template Base<Component>()
      .Field("mass", &Rigidbody::mass_)
      .Field("drag", &Rigidbody::drag_)
      .Field("angularDrag", &Rigidbody::angularDrag_)
      .Field("useGravity", &Rigidbody::useGravity_)
      .Field("isKinematic", &Rigidbody::isKinematic_);
});

}  // namespace engine
