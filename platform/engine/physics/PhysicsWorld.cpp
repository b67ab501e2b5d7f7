/*
 * Holds the live colliders and passes changes on to the simulation, which is opened by the first
 * AddBody. Each frame's work is split in two: Step runs the simulation and queues new contacts in
 * pending_, and DeliverContacts later turns them into OnCollisionEnter calls. Until a simulation
 * exists, Step and the change notices do nothing, while the collider list is still kept up for
 * queries.
 */
#include "platform/engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cstdio>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/HookGuard.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Collision.h"
#include "platform/engine/physics/PhysicsModule.h"
#include "platform/engine/physics/Rigidbody.h"

namespace engine {
namespace {
const bool g_systems [[maybe_unused]] = [] {
  Engine::AddSystem(Phase::Physics, "physics", [] { PhysicsWorld::Get().Step(Time::fixedDeltaTime()); });
  Engine::AddSystem(Phase::Contacts, "contacts", [] { PhysicsWorld::Get().DeliverContacts(); });
  Engine::AddResetHook([] { PhysicsWorld::Get().Reset(); });
  return true;
}();
}  // namespace

PhysicsWorld& PhysicsWorld::Get() {
  // A union does not destroy its member by itself, and the empty destructor leaves it so. The
  // world therefore stays usable by colliders and bodies that are removed during process exit.
  union Holder {
    PhysicsWorld world;
    Holder() : world() {}
    ~Holder() {}
  };
  static Holder holder;
  return holder.world;
}

PhysicsWorld::PhysicsWorld() = default;
PhysicsWorld::~PhysicsWorld() = default;

Simulation* PhysicsWorld::Open() {
  if (opened_) return simulation_.get();
  // Set before the attempt, so a failed load is neither retried nor reported again for each
  // further body.
  opened_ = true;
  std::string error;
  simulation_ = PhysicsModule::Open(colliders_, error);
  if (!simulation_) {
    // A broken installation: said once, where a player running from a terminal sees it.
    std::fprintf(stderr, "longshot: %s; bodies will not move\n", error.c_str());
    Log::Error(error);
    return nullptr;
  }
  // Gravity may have been changed before there was a simulation to tell, so the stored value is
  // handed over now.
  simulation_->SetGravity(gravity_);
  return simulation_.get();
}

void PhysicsWorld::AddCollider(Collider* c) {
  // Adding a collider twice keeps its first place, which decides ties between ray hits.
  if (std::find(colliders_.begin(), colliders_.end(), c) == colliders_.end()) colliders_.push_back(c);
  if (simulation_) simulation_->MarkChanged(c);
}

void PhysicsWorld::RemoveCollider(Collider* c) {
  auto it = std::find(colliders_.begin(), colliders_.end(), c);
  if (it == colliders_.end()) return;
  // Taken off the list first, because the simulation reads this same list when it rebuilds a body
  // that used the collider.
  colliders_.erase(it);
  if (simulation_) simulation_->RemoveCollider(c);
}

void PhysicsWorld::MarkChanged(Collider* c) {
  if (simulation_) simulation_->MarkChanged(c);
}

void PhysicsWorld::AddBody(Rigidbody* rb) {
  if (Simulation* s = Open()) s->AddBody(rb);
}

void PhysicsWorld::RemoveBody(Rigidbody* rb) {
  // Uses simulation_ rather than Open, so a body that leaves never causes the module to be loaded.
  if (simulation_) simulation_->RemoveBody(rb);
}

void PhysicsWorld::MarkChanged(Rigidbody* rb) {
  if (simulation_) simulation_->MarkChanged(rb);
}

void PhysicsWorld::SetGravity(const Vector3& g) {
  gravity_ = g;
  if (simulation_) simulation_->SetGravity(g);
}

// Restores settings and drops queued contacts, but keeps the colliders, the simulation and
// opened_.
void PhysicsWorld::Reset() {
  SetGravity({0, -9.81f, 0});
  queriesHitTriggers = true;
  pending_.clear();
  if (simulation_) simulation_->ForgetContacts();
}

void PhysicsWorld::Step(float dt) {
  if (!simulation_) return;
  // The simulation appends to this list, so contacts of the previous step must be cleared or they
  // would be queued twice.
  began_.clear();
  simulation_->Step(dt, began_);
  for (const SimulationContact& c : began_)
    pending_.push_back({c.a, c.b, c.point, c.normalOnB, c.velocityA, c.velocityB});
}

void PhysicsWorld::DeliverContacts() {
  // The queue is moved out before any callback runs, so a callback that steps the simulation fills
  // a new queue instead of changing the one being walked.
  std::vector<Contact> events = std::move(pending_);
  pending_.clear();
  auto deliver = [](Collider* self, Collider* other, const Vector3& point, const Vector3& normal,
                    const Vector3& selfVelocity, const Vector3& otherVelocity) {
    Collision c;
    c.collider = other;
    c.rigidbody = other->attachedRigidbody();
    c.gameObject = other->gameObject();
    // Seen from the receiver: if self moves at (2, 0, 0) and other rests, this is (-2, 0, 0).
    c.relativeVelocity = otherVelocity - selfVelocity;
    c.contacts.push_back({point, normal, 0.f});
    // A collider on a child object notifies its own object and then the body's. When both are the
    // same object it is told once.
    std::vector<GameObject*> receivers{self->gameObject()};
    if (Rigidbody* rb = self->attachedRigidbody(); rb && rb->gameObject() != self->gameObject())
      receivers.push_back(rb->gameObject());
    for (GameObject* go : receivers) {
      Ref<GameObject> alive(go);
      // Size and element are read afresh on each turn, because a callback may add or remove
      // components.
      for (std::size_t i = 0; alive && i < go->components().size(); ++i) {
        Ref<Component> comp(go->components()[i].get());
        if (!comp || !go->activeInHierarchy()) continue;
        GuardCall(go->name() + ": OnCollisionEnter", [&] { comp->OnCollisionEnter(c); });
      }
    }
  };
  for (auto& e : events) {
    // Either collider may have gone between the step and the delivery.
    if (!e.a || !e.b) continue;
    // Bullet's normal points from B to A: out of B's surface toward A.
    deliver(e.a.get(), e.b.get(), e.point, e.normalOnB, e.velocityA, e.velocityB);
    // Checked again because the first delivery ran callbacks that may have destroyed either side.
    if (!e.a || !e.b) continue;
    // The other side gets the mirror image: velocities swapped, and a normal of (0, 1, 0) turned
    // into (0, -1, 0).
    deliver(e.b.get(), e.a.get(), e.point, -e.normalOnB, e.velocityB, e.velocityA);
  }
}

}  // namespace engine
