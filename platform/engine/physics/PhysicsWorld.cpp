#include "platform/engine/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <unordered_map>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/HookGuard.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Collision.h"
#include "platform/engine/physics/Rigidbody.h"

namespace engine {
namespace {
btVector3 Bt(const Vector3& v) { return {v.x, v.y, v.z}; }
Vector3 Glm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btQuaternion Bt(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
Quaternion Glm(const btQuaternion& q) { return Quaternion(q.w(), q.x(), q.y(), q.z()); }
btTransform Pose(const Transform* t) { return btTransform(Bt(t->rotation()), Bt(t->position())); }
btTransform FromMatrix(const Matrix4x4& m) {
  // Position and rotation of a matrix without scale.
  btTransform out;
  out.setFromOpenGLMatrix(&m[0][0]);
  return out;
}
Matrix4x4 PoseMatrix(const Transform* t) {
  return glm::translate(Matrix4x4(1.f), t->position()) * glm::mat4_cast(t->rotation());
}
bool Same(const Matrix4x4& a, const Matrix4x4& b) { return std::memcmp(&a, &b, sizeof(Matrix4x4)) == 0; }
constexpr int kStatic = 0, kBody = 1;

const bool g_systems [[maybe_unused]] = [] {
  Engine::AddSystem(Phase::Physics, "physics", [] { PhysicsWorld::Get().Step(Time::fixedDeltaTime()); });
  Engine::AddSystem(Phase::Contacts, "contacts", [] { PhysicsWorld::Get().DeliverContacts(); });
  Engine::AddResetHook([] { PhysicsWorld::Get().Reset(); });
  return true;
}();
}  // namespace

struct PhysicsWorld::Impl {
  struct ColliderEntry {
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object;  // static colliders only
    Rigidbody* owner = nullptr;
    Matrix4x4 placed{0.f};
    Vector3 scale{0};
    uint64_t version = 0;
  };
  struct BodyEntry {
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    std::vector<Collider*> colliders;
    Matrix4x4 written{0.f};
    Vector3 preVelocity{0};
    // Motion kept while the body is rebuilt (its shape changed).
    Vector3 keptVelocity{0}, keptAngular{0};
    bool dirty = true;
  };
  struct Contact {
    Ref<Collider> a, b;
    Vector3 point, normalOnB, velocityA, velocityB;
  };

  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  std::unordered_map<Collider*, ColliderEntry> entries;
  std::vector<Rigidbody*> bodyOrder;
  std::unordered_map<Rigidbody*, BodyEntry> bodies;
  bool structureDirty = true;
  std::set<std::pair<int64_t, int64_t>> touching;
  std::vector<Contact> pending;

  ~Impl() {
    for (auto& [c, e] : entries)
      if (e.object) world.removeCollisionObject(e.object.get());
    for (auto& [rb, b] : bodies)
      if (b.body) world.removeRigidBody(b.body.get());
  }

  void DropStatic(ColliderEntry& e) {
    if (e.object) world.removeCollisionObject(e.object.get());
    e.object.reset();
    e.shape.reset();
  }

  void DropBody(BodyEntry& b) {
    if (b.body) {
      b.keptVelocity = Glm(b.body->getLinearVelocity());
      b.keptAngular = Glm(b.body->getAngularVelocity());
      world.removeRigidBody(b.body.get());
    }
    b.body.reset();
    b.compound.reset();
  }

  void Resolve(const std::vector<Collider*>& live) {
    if (!structureDirty) return;
    structureDirty = false;
    for (Collider* c : live) {
      ColliderEntry& e = entries[c];
      Rigidbody* owner = c->attachedRigidbody();
      if (owner && !bodies.count(owner)) owner = nullptr;
      if (owner != e.owner) {
        if (e.owner && bodies.count(e.owner)) bodies[e.owner].dirty = true;
        DropStatic(e);
        e.owner = owner;
        e.version = 0;
      }
      if (owner) bodies[owner].dirty = true;
    }
    for (Rigidbody* rb : bodyOrder) {
      BodyEntry& b = bodies[rb];
      if (b.dirty) Build(rb, b, live);
    }
  }

  void Build(Rigidbody* rb, BodyEntry& b, const std::vector<Collider*>& live) {
    DropBody(b);
    Vector3 velocity = b.keptVelocity, angular = b.keptAngular;
    b.dirty = false;
    b.colliders.clear();
    b.compound = std::make_unique<btCompoundShape>();
    Transform* bt = rb->transform();
    Matrix4x4 toBody = glm::inverse(PoseMatrix(bt));
    bool allTriggers = true;
    for (Collider* c : live) {
      ColliderEntry& e = entries[c];
      if (e.owner != rb) continue;
      const Collider::WorldCache& w = c->world();
      e.scale = w.scale;
      e.version = c->shapeVersion();
      e.shape = c->MakeShape(w.scale);
      Matrix4x4 local = toBody * PoseMatrix(c->transform()) * glm::translate(Matrix4x4(1.f), c->center() * w.scale);
      b.compound->addChildShape(FromMatrix(local), e.shape.get());
      b.colliders.push_back(c);
      allTriggers = allTriggers && c->isTrigger();
    }
    float mass = rb->isKinematic() ? 0.f : std::max(rb->mass(), 1e-4f);
    btVector3 inertia(0, 0, 0);
    if (mass > 0) {
      if (b.compound->getNumChildShapes() > 0) b.compound->calculateLocalInertia(mass, inertia);
      else inertia = btVector3(mass, mass, mass);
    }
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, b.compound.get(), inertia);
    info.m_startWorldTransform = Pose(bt);
    info.m_linearDamping = std::clamp(rb->drag(), 0.f, 1.f);
    info.m_angularDamping = std::clamp(rb->angularDrag(), 0.f, 1.f);
    b.body = std::make_unique<btRigidBody>(info);
    b.body->setUserPointer(rb);
    b.body->setUserIndex(kBody);
    int flags = b.body->getCollisionFlags();
    if (rb->isKinematic()) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    if (allTriggers && !b.colliders.empty()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    b.body->setCollisionFlags(flags);
    if (!rb->useGravity()) {
      b.body->setFlags(b.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
      b.body->setGravity(btVector3(0, 0, 0));
    }
    if (rb->isKinematic()) b.body->setActivationState(DISABLE_DEACTIVATION);
    world.addRigidBody(b.body.get());
    if (!rb->isKinematic()) {
      b.body->setLinearVelocity(Bt(velocity));
      b.body->setAngularVelocity(Bt(angular));
    }
    b.body->activate(true);
    b.written = bt->localToWorldMatrix();
  }

  void SyncStatic(Collider* c) {
    ColliderEntry& e = entries[c];
    if (e.owner) {
      const Collider::WorldCache& w = c->world();
      if (e.version != c->shapeVersion() || w.scale != e.scale) bodies[e.owner].dirty = true;
      return;
    }
    const Collider::WorldCache& w = c->world();
    if (!e.object || e.version != c->shapeVersion() || w.scale != e.scale) {
      DropStatic(e);
      e.shape = c->MakeShape(w.scale);
      e.object = std::make_unique<btCollisionObject>();
      e.object->setCollisionShape(e.shape.get());
      int flags = btCollisionObject::CF_STATIC_OBJECT;
      if (c->isTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
      e.object->setCollisionFlags(flags);
      e.object->setUserPointer(c);
      e.object->setUserIndex(kStatic);
      e.version = c->shapeVersion();
      e.scale = w.scale;
      e.placed = Matrix4x4(0.f);
      world.addCollisionObject(e.object.get(), btBroadphaseProxy::StaticFilter,
                               btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    }
    if (!Same(e.placed, w.matrix)) {
      e.placed = w.matrix;
      Matrix4x4 pose = PoseMatrix(c->transform()) * glm::translate(Matrix4x4(1.f), c->center() * w.scale);
      e.object->setWorldTransform(FromMatrix(pose));
      world.updateSingleAabb(e.object.get());
    }
  }

  Collider* ColliderOf(const btCollisionObject* o, int childIndex) {
    if (o->getUserIndex() == kStatic) return static_cast<Collider*>(o->getUserPointer());
    auto it = bodies.find(static_cast<Rigidbody*>(o->getUserPointer()));
    if (it == bodies.end() || it->second.colliders.empty()) return nullptr;
    auto& cs = it->second.colliders;
    return childIndex >= 0 && std::size_t(childIndex) < cs.size() ? cs[std::size_t(childIndex)] : cs[0];
  }

  Vector3 PreVelocity(const btCollisionObject* o) {
    if (o->getUserIndex() != kBody) return Vector3(0);
    auto it = bodies.find(static_cast<Rigidbody*>(o->getUserPointer()));
    return it == bodies.end() ? Vector3(0) : it->second.preVelocity;
  }
};

PhysicsWorld& PhysicsWorld::Get() {
  union Holder {
    PhysicsWorld world;
    Holder() : world() {}
    ~Holder() {}
  };
  static Holder holder;
  return holder.world;
}

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) { impl_->world.setGravity(Bt(gravity_)); }
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::AddCollider(Collider* c) {
  if (std::find(colliders_.begin(), colliders_.end(), c) == colliders_.end()) colliders_.push_back(c);
  impl_->entries[c];
  impl_->structureDirty = true;
}

void PhysicsWorld::RemoveCollider(Collider* c) {
  auto it = std::find(colliders_.begin(), colliders_.end(), c);
  if (it == colliders_.end()) return;
  colliders_.erase(it);
  auto e = impl_->entries.find(c);
  if (e != impl_->entries.end()) {
    if (e->second.owner && impl_->bodies.count(e->second.owner)) {
      // The body's compound points at this shape: rebuild it now, before the shape goes.
      auto& b = impl_->bodies[e->second.owner];
      impl_->DropBody(b);
      b.dirty = true;
    }
    impl_->DropStatic(e->second);
    impl_->entries.erase(e);
  }
  impl_->structureDirty = true;
}

void PhysicsWorld::MarkChanged(Collider* c) {
  auto e = impl_->entries.find(c);
  if (e != impl_->entries.end() && e->second.owner) impl_->bodies[e->second.owner].dirty = true;
  impl_->structureDirty = true;
}

void PhysicsWorld::AddBody(Rigidbody* rb) {
  if (impl_->bodies.count(rb)) return;
  impl_->bodyOrder.push_back(rb);
  impl_->bodies[rb];
  impl_->structureDirty = true;
}

void PhysicsWorld::RemoveBody(Rigidbody* rb) {
  auto it = impl_->bodies.find(rb);
  if (it == impl_->bodies.end()) return;
  impl_->DropBody(it->second);
  impl_->bodies.erase(it);
  impl_->bodyOrder.erase(std::find(impl_->bodyOrder.begin(), impl_->bodyOrder.end(), rb));
  for (auto& [c, e] : impl_->entries)
    if (e.owner == rb) {
      e.owner = nullptr;
      e.version = 0;
    }
  impl_->structureDirty = true;
}

void PhysicsWorld::MarkChanged(Rigidbody* rb) {
  auto it = impl_->bodies.find(rb);
  if (it == impl_->bodies.end()) return;
  it->second.dirty = true;
  impl_->structureDirty = true;
}

btRigidBody* PhysicsWorld::BodyOf(Rigidbody* rb) {
  auto it = impl_->bodies.find(rb);
  if (it == impl_->bodies.end()) return nullptr;
  impl_->Resolve(colliders_);
  if (it->second.dirty || !it->second.body) impl_->Build(rb, it->second, colliders_);
  return it->second.body.get();
}

void PhysicsWorld::SetGravity(const Vector3& g) {
  gravity_ = g;
  impl_->world.setGravity(Bt(g));
  for (auto& [rb, b] : impl_->bodies)
    if (b.body && rb->useGravity()) b.body->setGravity(Bt(g));
}

void PhysicsWorld::Reset() {
  SetGravity({0, -9.81f, 0});
  queriesHitTriggers = true;
  impl_->touching.clear();
  impl_->pending.clear();
}

void PhysicsWorld::Step(float dt) {
  Impl& s = *impl_;
  s.Resolve(colliders_);
  for (Collider* c : colliders_) s.SyncStatic(c);
  for (Rigidbody* rb : s.bodyOrder) {
    auto& b = s.bodies[rb];
    if (b.dirty || !b.body) s.Build(rb, b, colliders_);
    const Matrix4x4& m = rb->transform()->localToWorldMatrix();
    if (rb->isKinematic()) {
      // Only the target pose: Bullet derives the velocity it pushes others with from the last one.
      b.body->setWorldTransform(Pose(rb->transform()));
    } else if (!Same(m, b.written)) {
      // Moved by code since the last step: the body jumps there.
      b.body->setWorldTransform(Pose(rb->transform()));
      b.body->setInterpolationWorldTransform(b.body->getWorldTransform());
      b.body->activate(true);
    }
    b.preVelocity = Glm(b.body->getLinearVelocity());
  }
  s.world.stepSimulation(dt, 0, dt);
  for (Rigidbody* rb : s.bodyOrder) {
    auto& b = s.bodies[rb];
    if (rb->isKinematic() || !b.body) continue;
    const btTransform& t = b.body->getWorldTransform();
    Transform* tr = rb->transform();
    tr->SetPosition(Glm(t.getOrigin()));
    tr->SetRotation(Glm(t.getRotation()));
    b.written = tr->localToWorldMatrix();
  }
  // New touching pairs become contact events.
  std::set<std::pair<int64_t, int64_t>> now;
  int manifolds = s.dispatcher.getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    btPersistentManifold* m = s.dispatcher.getManifoldByIndexInternal(i);
    if (m->getNumContacts() == 0) continue;
    const btManifoldPoint& pt = m->getContactPoint(0);
    if (pt.getDistance() > 0.02f) continue;
    Collider* a = s.ColliderOf(m->getBody0(), pt.m_index0);
    Collider* b = s.ColliderOf(m->getBody1(), pt.m_index1);
    if (!a || !b || a->isTrigger() || b->isTrigger()) continue;
    int64_t ia = a->GetInstanceID(), ib = b->GetInstanceID();
    std::pair<int64_t, int64_t> key{std::min(ia, ib), std::max(ia, ib)};
    now.insert(key);
    if (s.touching.count(key)) continue;
    s.pending.push_back({a, b, Glm(pt.getPositionWorldOnB()), Glm(pt.m_normalWorldOnB), s.PreVelocity(m->getBody0()),
                         s.PreVelocity(m->getBody1())});
  }
  s.touching = std::move(now);
}

void PhysicsWorld::DeliverContacts() {
  std::vector<Impl::Contact> events = std::move(impl_->pending);
  impl_->pending.clear();
  auto deliver = [](Collider* self, Collider* other, const Vector3& point, const Vector3& normal,
                    const Vector3& selfVelocity, const Vector3& otherVelocity) {
    Collision c;
    c.collider = other;
    c.rigidbody = other->attachedRigidbody();
    c.gameObject = other->gameObject();
    c.relativeVelocity = otherVelocity - selfVelocity;
    c.contacts.push_back({point, normal, 0.f});
    std::vector<GameObject*> receivers{self->gameObject()};
    if (Rigidbody* rb = self->attachedRigidbody(); rb && rb->gameObject() != self->gameObject())
      receivers.push_back(rb->gameObject());
    for (GameObject* go : receivers) {
      Ref<GameObject> alive(go);
      for (std::size_t i = 0; alive && i < go->components().size(); ++i) {
        Ref<Component> comp(go->components()[i].get());
        if (!comp || !go->activeInHierarchy()) continue;
        GuardCall(go->name() + ": OnCollisionEnter", [&] { comp->OnCollisionEnter(c); });
      }
    }
  };
  for (auto& e : events) {
    if (!e.a || !e.b) continue;
    // Bullet's normal points from B to A: out of B's surface toward A.
    deliver(e.a.get(), e.b.get(), e.point, e.normalOnB, e.velocityA, e.velocityB);
    if (!e.a || !e.b) continue;
    deliver(e.b.get(), e.a.get(), e.point, -e.normalOnB, e.velocityB, e.velocityA);
  }
}

}  // namespace engine
