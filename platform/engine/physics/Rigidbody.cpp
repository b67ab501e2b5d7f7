#include "platform/engine/physics/Rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include "platform/engine/Reflection.h"
#include "platform/engine/Transform.h"
#include "platform/engine/physics/PhysicsWorld.h"

namespace engine {
namespace {
btVector3 Bt(const Vector3& v) { return {v.x, v.y, v.z}; }
Vector3 Glm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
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
  if (isKinematic_ == on) return;
  isKinematic_ = on;
  if (btRigidBody* b = PhysicsWorld::Get().BodyOf(this)) {
    // A held body lets go from rest.
    b->setLinearVelocity(btVector3(0, 0, 0));
    b->setAngularVelocity(btVector3(0, 0, 0));
  }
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
  btRigidBody* b = PhysicsWorld::Get().BodyOf(const_cast<Rigidbody*>(this));
  return b && !isKinematic_ ? Glm(b->getLinearVelocity()) : Vector3(0);
}
void Rigidbody::SetVelocity(const Vector3& v) {
  if (btRigidBody* b = PhysicsWorld::Get().BodyOf(this); b && !isKinematic_) {
    b->setLinearVelocity(Bt(v));
    b->activate(true);
  }
}
Vector3 Rigidbody::angularVelocity() const {
  btRigidBody* b = PhysicsWorld::Get().BodyOf(const_cast<Rigidbody*>(this));
  return b && !isKinematic_ ? Glm(b->getAngularVelocity()) : Vector3(0);
}
void Rigidbody::SetAngularVelocity(const Vector3& v) {
  if (btRigidBody* b = PhysicsWorld::Get().BodyOf(this); b && !isKinematic_) {
    b->setAngularVelocity(Bt(v));
    b->activate(true);
  }
}
Vector3 Rigidbody::position() const { return transform()->position(); }

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
  btRigidBody* b = PhysicsWorld::Get().BodyOf(this);
  if (!b || isKinematic_) return;
  b->activate(true);
  switch (mode) {
    case ForceMode::Force: b->applyCentralForce(Bt(force)); break;
    case ForceMode::Acceleration: b->applyCentralForce(Bt(force * mass_)); break;
    case ForceMode::Impulse: b->applyCentralImpulse(Bt(force)); break;
    case ForceMode::VelocityChange: b->setLinearVelocity(b->getLinearVelocity() + Bt(force)); break;
  }
}

void Rigidbody::AddExplosionForce(float force, const Vector3& position, float radius, float upwardsModifier,
                                  ForceMode mode) {
  Vector3 centre = position - Vector3(0, upwardsModifier, 0);
  Vector3 away = transform()->position() - centre;
  float distance = glm::length(away);
  if (radius > 0 && distance > radius) return;
  float falloff = radius > 0 ? 1.f - distance / radius : 1.f;
  Vector3 dir = distance > 1e-6f ? away / distance : vec3::up;
  AddForce(dir * force * falloff, mode);
}

void Rigidbody::MovePosition(const Vector3& p) { transform()->SetPosition(p); }

bool Rigidbody::IsSleeping() const {
  btRigidBody* b = PhysicsWorld::Get().BodyOf(const_cast<Rigidbody*>(this));
  return b && !b->isActive();
}
void Rigidbody::WakeUp() {
  if (btRigidBody* b = PhysicsWorld::Get().BodyOf(this)) b->activate(true);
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
