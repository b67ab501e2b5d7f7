// The simulation on Bullet: a body for every live Rigidbody (a compound of its colliders' shapes),
// a static object for every other collider, and the contacts each step begins.
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <set>
#include <unordered_map>

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/PhysicsModule.h"
#include "platform/engine/physics/Rigidbody.h"

namespace engine {
namespace {
btVector3 Bt(const Vector3& v) { return {v.x, v.y, v.z}; }
Vector3 Glm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btQuaternion Bt(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
// Our constructor takes w first, while Bullet's takes it last.
Quaternion Glm(const btQuaternion& q) { return Quaternion(q.w(), q.x(), q.y(), q.z()); }
btTransform Pose(const Transform* t) { return btTransform(Bt(t->rotation()), Bt(t->position())); }
btTransform FromMatrix(const Matrix4x4& m) {
  // Position and rotation of a matrix without scale.
  btTransform out;
  // Both libraries store columns first, so the sixteen floats can be read in place.
  out.setFromOpenGLMatrix(&m[0][0]);
  return out;
}
Matrix4x4 PoseMatrix(const Transform* t) {
  return glm::translate(Matrix4x4(1.f), t->position()) * glm::mat4_cast(t->rotation());
}
// Compares bits, with no tolerance: the smallest change counts as a move, and so does 0 becoming
// -0.
bool Same(const Matrix4x4& a, const Matrix4x4& b) { return std::memcmp(&a, &b, sizeof(Matrix4x4)) == 0; }
// Stored as the user index of each Bullet object; it tells whether the user pointer is a Collider
// or a Rigidbody.
constexpr int kStatic = 0, kBody = 1;

// Owns the triangle copy a Bullet mesh shape points into.
class OwnedMeshShape : public btBvhTriangleMeshShape {
 public:
  // The base is built before the members, so mesh.get() is read before the move empties the
  // parameter. The move does not change the mesh's address.
  OwnedMeshShape(std::unique_ptr<btTriangleMesh> mesh) : btBvhTriangleMeshShape(mesh.get(), true), mesh_(std::move(mesh)) {}

 private:
  std::unique_ptr<btTriangleMesh> mesh_;
};

// Scale is baked into the shape's dimensions here, because the poses given to Bullet carry none. A
// collider with nothing to build gets an empty shape, so the result is never null.
std::unique_ptr<btCollisionShape> MakeShape(const Collider* c, const Vector3& scale) {
  ColliderShape s = c->Shape(scale);
  using Kind = ColliderShape::Kind;
  switch (s.kind) {
    case Kind::Box: return std::make_unique<btBoxShape>(Bt(s.halfExtents));
    case Kind::Sphere: return std::make_unique<btSphereShape>(s.radius);
    case Kind::Capsule:
      if (s.axis == 0) return std::make_unique<btCapsuleShapeX>(s.radius, s.cylinder);
      if (s.axis == 2) return std::make_unique<btCapsuleShapeZ>(s.radius, s.cylinder);
      return std::make_unique<btCapsuleShape>(s.radius, s.cylinder);
    case Kind::ConvexHull: {
      auto hull = std::make_unique<btConvexHullShape>();
      // Passing false puts off the bounding box update, which then runs once after the last point.
      for (const Vector3& p : s.points) hull->addPoint(Bt(p), false);
      hull->recalcLocalAabb();
      return hull;
    }
    case Kind::TriangleMesh: {
      if (s.points.size() < 3) break;
      auto mesh = std::make_unique<btTriangleMesh>();
      // Three points make a triangle and an incomplete tail is dropped: 7 points give two
      // triangles.
      for (std::size_t i = 0; i + 2 < s.points.size(); i += 3)
        mesh->addTriangle(Bt(s.points[i]), Bt(s.points[i + 1]), Bt(s.points[i + 2]));
      return std::make_unique<OwnedMeshShape>(std::move(mesh));
    }
    case Kind::Empty: break;
  }
  return std::make_unique<btEmptyShape>();
}

class BulletSimulation final : public Simulation {
 public:
  explicit BulletSimulation(const std::vector<Collider*>& live) : live_(live) {}

  // Members are destroyed in reverse order, so bodies and entries go before the world, which holds
  // plain pointers to their objects. They must leave the world first.
  ~BulletSimulation() override {
    for (auto& [c, e] : entries)
      if (e.object) world.removeCollisionObject(e.object.get());
    for (auto& [rb, b] : bodies)
      if (b.body) world.removeRigidBody(b.body.get());
  }

  void RemoveCollider(Collider* c) override {
    auto e = entries.find(c);
    if (e != entries.end()) {
      if (e->second.owner && bodies.count(e->second.owner)) {
        // The body's compound points at this shape: rebuild it now, before the shape goes.
        auto& b = bodies[e->second.owner];
        // DropBody saves the velocities, and the dirty flag lets the next Resolve or Step make a
        // new body that carries on with the same motion.
        DropBody(b);
        b.dirty = true;
      }
      DropStatic(e->second);
      entries.erase(e);
    }
    structureDirty = true;
  }

  // A collider without an owner needs no mark of its own: SyncStatic notices its new shape version
  // or scale at the next step.
  void MarkChanged(Collider* c) override {
    auto e = entries.find(c);
    if (e != entries.end() && e->second.owner) bodies[e->second.owner].dirty = true;
    structureDirty = true;
  }

  void AddBody(Rigidbody* rb) override {
    if (bodies.count(rb)) return;
    // bodies and bodyOrder hold the same keys. The vector gives the steps an order that does not
    // depend on hashing.
    bodyOrder.push_back(rb);
    // Creates an empty entry, which starts dirty and so gets built by the next Resolve.
    bodies[rb];
    structureDirty = true;
  }

  void RemoveBody(Rigidbody* rb) override {
    auto it = bodies.find(rb);
    if (it == bodies.end()) return;
    DropBody(it->second);
    bodies.erase(it);
    bodyOrder.erase(std::find(bodyOrder.begin(), bodyOrder.end(), rb));
    // Clears pointers to the body that is going away. Its colliders become static objects at the
    // next SyncStatic, unless Resolve finds them another body.
    for (auto& [c, e] : entries)
      if (e.owner == rb) {
        e.owner = nullptr;
        e.version = 0;
      }
    structureDirty = true;
  }

  void MarkChanged(Rigidbody* rb) override {
    auto it = bodies.find(rb);
    if (it == bodies.end()) return;
    it->second.dirty = true;
    structureDirty = true;
  }

  void SetGravity(const Vector3& g) override {
    world.setGravity(Bt(g));
    // Bullet hands new world gravity to awake bodies only, so the loop covers sleeping ones as
    // well. It does not wake them.
    for (auto& [rb, b] : bodies)
      if (b.body && rb->useGravity()) b.body->setGravity(Bt(g));
  }

  // Pairs that are still touching will be reported as new by the next step.
  void ForgetContacts() override { touching.clear(); }

  Vector3 Velocity(Rigidbody* rb) override {
    btRigidBody* b = BodyOf(rb);
    return b ? Glm(b->getLinearVelocity()) : Vector3(0);
  }
  void SetVelocity(Rigidbody* rb, const Vector3& v) override {
    if (btRigidBody* b = BodyOf(rb)) {
      b->setLinearVelocity(Bt(v));
      // A sleeping body would not move with its new velocity until something woke it.
      b->activate(true);
    }
  }
  Vector3 AngularVelocity(Rigidbody* rb) override {
    btRigidBody* b = BodyOf(rb);
    return b ? Glm(b->getAngularVelocity()) : Vector3(0);
  }
  void SetAngularVelocity(Rigidbody* rb, const Vector3& v) override {
    if (btRigidBody* b = BodyOf(rb)) {
      b->setAngularVelocity(Bt(v));
      b->activate(true);
    }
  }
  // A force acts over the next step, while an impulse changes velocity at once. For mass 2, a
  // force of 10 over 0.02 seconds adds 0.1 to the speed; an impulse of 10 adds 5.
  void ApplyForce(Rigidbody* rb, const Vector3& force) override {
    if (btRigidBody* b = BodyOf(rb)) {
      b->activate(true);
      b->applyCentralForce(Bt(force));
    }
  }
  void ApplyImpulse(Rigidbody* rb, const Vector3& impulse) override {
    if (btRigidBody* b = BodyOf(rb)) {
      b->activate(true);
      b->applyCentralImpulse(Bt(impulse));
    }
  }
  bool IsSleeping(Rigidbody* rb) override {
    btRigidBody* b = BodyOf(rb);
    return b && !b->isActive();
  }
  void WakeUp(Rigidbody* rb) override {
    if (btRigidBody* b = BodyOf(rb)) b->activate(true);
  }

  // Runs in a fixed order: settle which body owns each collider, bring Bullet up to date with the
  // scene, simulate, copy the results back to the transforms, then compare touching pairs with
  // those of the previous step.
  void Step(float dt, std::vector<SimulationContact>& began) override {
    Resolve();
    // Comes before the body loop because it may mark an owner dirty, and that body is then rebuilt
    // within this same step.
    for (Collider* c : live_) SyncStatic(c);
    for (Rigidbody* rb : bodyOrder) {
      auto& b = bodies[rb];
      if (b.dirty || !b.body) Build(rb, b);
      const Matrix4x4& m = rb->transform()->localToWorldMatrix();
      if (rb->isKinematic()) {
        // Only the target pose: Bullet derives the velocity it pushes others with from the last one.
        b.body->setWorldTransform(Pose(rb->transform()));
      } else if (!Same(m, b.written)) {
        // Moved by code since the last step: the body jumps there.
        b.body->setWorldTransform(Pose(rb->transform()));
        // Sets Bullet's previous pose too, so the jump is not taken for motion. The velocities are
        // left alone and the body keeps moving as before.
        b.body->setInterpolationWorldTransform(b.body->getWorldTransform());
        b.body->activate(true);
      }
      // Taken before the solver changes it, so that a contact can report the speed the bodies
      // arrived with.
      b.preVelocity = Glm(b.body->getLinearVelocity());
    }
    // Zero substeps selects Bullet's variable mode: one step of exactly dt, with no time carried
    // over to the next call.
    world.stepSimulation(dt, 0, dt);
    for (Rigidbody* rb : bodyOrder) {
      auto& b = bodies[rb];
      // Kinematic bodies are moved by code, so their transforms are not overwritten.
      if (rb->isKinematic() || !b.body) continue;
      const btTransform& t = b.body->getWorldTransform();
      Transform* tr = rb->transform();
      tr->SetPosition(Glm(t.getOrigin()));
      tr->SetRotation(Glm(t.getRotation()));
      // Read back from the transform, not from Bullet, so that the exact compare in the next step
      // finds no difference unless something moved the object.
      b.written = tr->localToWorldMatrix();
    }
    // New touching pairs become contact events.
    std::set<std::pair<int64_t, int64_t>> now;
    int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
      btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
      // Bullet keeps a manifold while bounding boxes overlap, even with no contact point in it.
      if (m->getNumContacts() == 0) continue;
      const btManifoldPoint& pt = m->getContactPoint(0);
      // A positive distance is a gap, since Bullet records points shortly before touch: 0.03 is
      // skipped, while 0.01 or any overlap counts.
      if (pt.getDistance() > 0.02f) continue;
      Collider* a = ColliderOf(m->getBody0(), pt.m_index0);
      Collider* b = ColliderOf(m->getBody1(), pt.m_index1);
      if (!a || !b || a->isTrigger() || b->isTrigger()) continue;
      int64_t ia = a->GetInstanceID(), ib = b->GetInstanceID();
      // Sorting the ids makes the key independent of the order Bullet gives: 7 and 3 yield the
      // same key as 3 and 7.
      std::pair<int64_t, int64_t> key{std::min(ia, ib), std::max(ia, ib)};
      // Inserted before the check below, so a lasting contact stays known and is not reported
      // again next step.
      now.insert(key);
      if (touching.count(key)) continue;
      began.push_back({a, b, Glm(pt.getPositionWorldOnB()), Glm(pt.m_normalWorldOnB), PreVelocity(m->getBody0()),
                       PreVelocity(m->getBody1())});
    }
    // Pairs that separated drop out here, so touching again later gives a new event.
    touching = std::move(now);
  }

 private:
  // With an owner, shape is a child of that body's compound and object is null; without one,
  // object uses it. The scale and version record what the shape was built from, and placed is the
  // matrix last passed to Bullet.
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
    // In the same order as the compound's children, so ColliderOf can use Bullet's child index
    // here.
    std::vector<Collider*> colliders;
    Matrix4x4 written{0.f};
    Vector3 preVelocity{0};
    // Motion kept while the body is rebuilt (its shape changed).
    Vector3 keptVelocity{0}, keptAngular{0};
    bool dirty = true;
  };

  /// The simulated body of a live Rigidbody (made now if needed), or nullptr.
  btRigidBody* BodyOf(Rigidbody* rb) {
    auto it = bodies.find(rb);
    if (it == bodies.end()) return nullptr;
    // May rebuild bodies but adds none to the map, so the iterator stays valid. Even reading a
    // velocity can therefore build a body.
    Resolve();
    if (it->second.dirty || !it->second.body) Build(rb, it->second);
    return it->second.body.get();
  }

  void DropStatic(ColliderEntry& e) {
    // Leaves the world first, then the object goes before the shape it points to. For a collider
    // owned by a body there is no object, and only the shape is freed.
    if (e.object) world.removeCollisionObject(e.object.get());
    e.object.reset();
    e.shape.reset();
  }

  void DropBody(BodyEntry& b) {
    // Velocities are saved only while a body exists, so a second drop before the rebuild does not
    // wipe them.
    if (b.body) {
      b.keptVelocity = Glm(b.body->getLinearVelocity());
      b.keptAngular = Glm(b.body->getAngularVelocity());
      world.removeRigidBody(b.body.get());
    }
    b.body.reset();
    b.compound.reset();
  }

  void Resolve() {
    if (!structureDirty) return;
    structureDirty = false;
    for (Collider* c : live_) {
      ColliderEntry& e = entries[c];
      Rigidbody* owner = c->attachedRigidbody();
      // A Rigidbody that was not added to the simulation counts as none, and its colliders are
      // static.
      if (owner && !bodies.count(owner)) owner = nullptr;
      if (owner != e.owner) {
        // The former owner must be rebuilt as well, without this collider's shape.
        if (e.owner && bodies.count(e.owner)) bodies[e.owner].dirty = true;
        DropStatic(e);
        e.owner = owner;
        e.version = 0;
      }
      // Any structural change rebuilds each body that has a live collider, not just the one
      // affected.
      if (owner) bodies[owner].dirty = true;
    }
    for (Rigidbody* rb : bodyOrder) {
      BodyEntry& b = bodies[rb];
      if (b.dirty) Build(rb, b);
    }
  }

  // Replaces the body with one made from the colliders whose entries name it as owner. Resolve
  // must have set those owners beforehand.
  void Build(Rigidbody* rb, BodyEntry& b) {
    DropBody(b);
    Vector3 velocity = b.keptVelocity, angular = b.keptAngular;
    b.dirty = false;
    b.colliders.clear();
    b.compound = std::make_unique<btCompoundShape>();
    Transform* bt = rb->transform();
    Matrix4x4 toBody = glm::inverse(PoseMatrix(bt));
    bool allTriggers = true;
    for (Collider* c : live_) {
      ColliderEntry& e = entries[c];
      if (e.owner != rb) continue;
      const Collider::WorldCache& w = c->world();
      e.scale = w.scale;
      e.version = c->shapeVersion();
      e.shape = MakeShape(c, w.scale);
      // The pose has no scale, so the centre is scaled by hand: centre (1, 0, 0) at scale 2 lies 2
      // units along the collider's own x axis.
      Matrix4x4 local = toBody * PoseMatrix(c->transform()) * glm::translate(Matrix4x4(1.f), c->center() * w.scale);
      b.compound->addChildShape(FromMatrix(local), e.shape.get());
      b.colliders.push_back(c);
      allTriggers = allTriggers && c->isTrigger();
    }
    // Bullet reads mass 0 as immovable, so that is kept for kinematic bodies and a dynamic one
    // gets at least 0.0001.
    float mass = rb->isKinematic() ? 0.f : std::max(rb->mass(), 1e-4f);
    btVector3 inertia(0, 0, 0);
    if (mass > 0) {
      // With no child shapes there is no extent to compute inertia from, so the mass is used on
      // each axis and the body can still turn.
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
    // The flag covers the whole body, so one solid collider is enough to leave it off. The empty
    // check is needed because allTriggers starts out true.
    if (allTriggers && !b.colliders.empty()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    b.body->setCollisionFlags(flags);
    if (!rb->useGravity()) {
      b.body->setFlags(b.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
      b.body->setGravity(btVector3(0, 0, 0));
    }
    if (rb->isKinematic()) b.body->setActivationState(DISABLE_DEACTIVATION);
    // Flags have to be set by now: adding the body reads them to choose its collision group and
    // whether it receives world gravity.
    world.addRigidBody(b.body.get());
    // A first build restores zero. Kinematic bodies get their velocity from their movement
    // instead.
    if (!rb->isKinematic()) {
      b.body->setLinearVelocity(Bt(velocity));
      b.body->setAngularVelocity(Bt(angular));
    }
    b.body->activate(true);
    // Without this the next step would take the new body for one moved by code.
    b.written = bt->localToWorldMatrix();
  }

  void SyncStatic(Collider* c) {
    ColliderEntry& e = entries[c];
    if (e.owner) {
      const Collider::WorldCache& w = c->world();
      // A collider of a body has no object to update; the body is rebuilt later in the same step.
      if (e.version != c->shapeVersion() || w.scale != e.scale) bodies[e.owner].dirty = true;
      return;
    }
    const Collider::WorldCache& w = c->world();
    if (!e.object || e.version != c->shapeVersion() || w.scale != e.scale) {
      DropStatic(e);
      e.shape = MakeShape(c, w.scale);
      e.object = std::make_unique<btCollisionObject>();
      e.object->setCollisionShape(e.shape.get());
      int flags = btCollisionObject::CF_STATIC_OBJECT;
      if (c->isTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
      e.object->setCollisionFlags(flags);
      e.object->setUserPointer(c);
      e.object->setUserIndex(kStatic);
      e.version = c->shapeVersion();
      e.scale = w.scale;
      // No world matrix is all zeros, so the compare below is sure to place the new object.
      e.placed = Matrix4x4(0.f);
      // Static objects are not tested against each other, which saves pairs that could not move
      // anyway.
      world.addCollisionObject(e.object.get(), btBroadphaseProxy::StaticFilter,
                               btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    }
    if (!Same(e.placed, w.matrix)) {
      e.placed = w.matrix;
      // Same rule as in Build: rotation and position from the transform, scale applied to the
      // centre only.
      Matrix4x4 pose = PoseMatrix(c->transform()) * glm::translate(Matrix4x4(1.f), c->center() * w.scale);
      e.object->setWorldTransform(FromMatrix(pose));
      world.updateSingleAabb(e.object.get());
    }
  }

  Collider* ColliderOf(const btCollisionObject* o, int childIndex) {
    // The user index is checked first because it decides which type the user pointer is cast to.
    if (o->getUserIndex() == kStatic) return static_cast<Collider*>(o->getUserPointer());
    auto it = bodies.find(static_cast<Rigidbody*>(o->getUserPointer()));
    if (it == bodies.end() || it->second.colliders.empty()) return nullptr;
    auto& cs = it->second.colliders;
    // An index that matches no child falls back to the body's first collider.
    return childIndex >= 0 && std::size_t(childIndex) < cs.size() ? cs[std::size_t(childIndex)] : cs[0];
  }

  Vector3 PreVelocity(const btCollisionObject* o) {
    if (o->getUserIndex() != kBody) return Vector3(0);
    auto it = bodies.find(static_cast<Rigidbody*>(o->getUserPointer()));
    return it == bodies.end() ? Vector3(0) : it->second.preVelocity;
  }

  // A reference to the caller's list, so later additions and removals are seen here. The list must
  // outlive the simulation.
  const std::vector<Collider*>& live_;
  // The world keeps pointers to these four, so they are declared before it and destroyed after it.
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
};
}  // namespace
}  // namespace engine

// C linkage keeps the symbol name plain, so it can be looked up by name. The caller receives an
// object that nothing here deletes.
extern "C" __attribute__((visibility("default"))) engine::Simulation* longshot_open_physics(
    const std::vector<engine::Collider*>* live) {
  return new engine::BulletSimulation(*live);
}
