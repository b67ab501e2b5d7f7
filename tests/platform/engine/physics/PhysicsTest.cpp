// Ray casts, overlaps, falling bodies and contacts on the physics layer.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Harness.h"
#include "platform/engine/Objects.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/Transform.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/CapsuleCollider.h"
#include "platform/engine/physics/Collision.h"
#include "platform/engine/physics/MeshCollider.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/physics/SphereCollider.h"
#include "platform/engine/render/Mesh.h"

namespace {
using namespace engine;

// Compares each component on its own, so a vector can be within eps on every axis and still be
// further than eps away in a straight line. Failures do not stop the test.
void ExpectVec(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

// Returns the collider, not its object; callers go through gameObject() or transform() for the
// rest. The shape keeps its default size unless the caller changes it.
template <class C>
C* Make(const char* name, const Vector3& at) {
  GameObject* go = GameObject::Create(name);
  go->transform()->SetPosition(at);
  return go->AddComponent<C>();
}

/// Keeps every contact it is told about.
class ContactLog : public Component {
 public:
  // Stores a copy, since the reference is only good for the length of the call.
  void OnCollisionEnter(const Collision& c) override { seen.push_back(c); }
  std::vector<Collision> seen;
};

TEST(Raycast, HitsEveryShapeAlongTheRayInOrderWithExactData) {
  engine::testing::Harness h;
  Make<BoxCollider>("Box", {0, 0, 5});
  Make<SphereCollider>("Sphere", {0, 0, 10})->SetRadius(1);
  Make<CapsuleCollider>("Capsule", {0, 0, 15});  // radius 0.5 along Y
  auto* wall = Make<MeshCollider>("Quad", {0, 0, 20});
  wall->SetSharedMesh(Mesh::Primitive(PrimitiveType::Quad));  // faces -Z, toward the ray
  auto* big = Make<BoxCollider>("Scaled", {0, 0, 30});
  big->transform()->SetLocalScale({4, 4, 4});

  // The direction need not be unit length; distances are in world units all the same.
  auto hits = Physics::RaycastAll({0, 0, 0}, {0, 0, 2});
  // Each distance is the centre minus the half depth: 5 - 0.5 for the box, 10 - 1 for the sphere,
  // 15 - 0.5 for the capsule, 20 for the flat quad, and 30 - 4 * 0.5 = 28 for the scaled box.
  struct Want {
    const char* name;
    float distance;
  } want[] = {{"Box", 4.5f}, {"Sphere", 9.f}, {"Capsule", 14.5f}, {"Quad", 20.f}, {"Scaled", 28.f}};
  // The sizes must match before the loop, which indexes want by the number of hits.
  ASSERT_EQ(hits.size(), std::size(want));
  for (std::size_t i = 0; i < hits.size(); ++i) {
    SCOPED_TRACE(want[i].name);
    EXPECT_EQ(hits[i].gameObject()->name(), want[i].name);
    EXPECT_NEAR(hits[i].distance, want[i].distance, 1e-4f);
    // The ray starts at the origin and runs along +Z, so the z of the hit point equals the
    // distance.
    ExpectVec(hits[i].point, {0, 0, want[i].distance});
    ExpectVec(hits[i].normal, {0, 0, -1});
  }
  EXPECT_EQ(hits[3].triangleIndex >= 0, true);

  RaycastHit first;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, first));
  EXPECT_EQ(first.gameObject()->name(), "Box");
  // A limit of 8 falls between the box's face at 4.5 and the sphere's at 9, so one hit is left.
  EXPECT_TRUE(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 8.f).size() == 1) << "max distance cuts the ray";
}

TEST(Raycast, OffCentreAndRotatedShapesGiveSurfaceNormals) {
  engine::testing::Harness h;
  Make<SphereCollider>("Sphere", {0, 0, 10})->SetRadius(1);
  auto* box = Make<BoxCollider>("Turned", {10, 0, 0});
  box->transform()->SetRotation(quat::Euler(0, 45, 0));

  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0.5f, 0}, {0, 0, 1}, hit));
  // At height 0.5 on a unit sphere the surface lies sqrt(1 - 0.25) = 0.866 in front of the centre,
  // giving a distance of 9.134. With radius 1, the offset from the centre is already the unit
  // normal.
  float depth = std::sqrt(1.f - 0.25f);
  EXPECT_NEAR(hit.distance, 10.f - depth, 1e-4f);
  ExpectVec(hit.normal, {0, 0.5f, -depth});

  // A unit box turned 45 degrees shows an edge to a ray along +X at half a diagonal.
  ASSERT_TRUE(Physics::Raycast({0, 0, 0.1f}, {1, 0, 0}, hit));
  EXPECT_EQ(hit.gameObject()->name(), "Turned");
  // The edge is at 10 - 0.707 = 9.293. The ray runs 0.1 to the side of it, and a face sloping at
  // 45 degrees lies 0.1 further back there, hence 9.393. Staying off the edge also leaves no doubt
  // about which face is hit.
  EXPECT_NEAR(hit.distance, 10.f - std::sqrt(0.5f) + 0.1f, 1e-4f);
  EXPECT_NEAR(std::fabs(hit.normal.x), std::sqrt(0.5f), 1e-4f);
  EXPECT_LT(hit.normal.x, 0);
}

TEST(Raycast, TriggersLayersInactiveAndDisabledColliders) {
  engine::testing::Harness h;
  auto* trigger = Make<BoxCollider>("Trigger", {0, 0, 2});
  trigger->SetIsTrigger(true);
  auto* hidden = Make<BoxCollider>("Hidden", {0, 0, 4});
  hidden->gameObject()->SetActive(false);
  auto* off = Make<BoxCollider>("Off", {0, 0, 6});
  off->SetEnabled(false);
  auto* ignored = Make<BoxCollider>("IgnoreRaycast", {0, 0, 8});
  // Layer 2 is left out of the default ray cast mask, so this box shows up only when a query asks
  // for AllLayers.
  ignored->gameObject()->SetLayer(2);
  auto* other = Make<BoxCollider>("Layer8", {0, 0, 10});
  other->gameObject()->SetLayer(8);

  auto names = [](const std::vector<RaycastHit>& hs) {
    std::vector<std::string> n;
    for (auto& x : hs) n.push_back(x.gameObject()->name());
    return n;
  };
  using V = std::vector<std::string>;
  // Triggers count by default. The inactive object, the disabled collider and the one on layer 2
  // are passed over.
  EXPECT_EQ(names(Physics::RaycastAll({0, 0, 0}, {0, 0, 1})), (V{"Trigger", "Layer8"}));
  EXPECT_EQ(names(Physics::RaycastAll(Ray({0, 0, 0}, {0, 0, 1}), Physics::Infinity, Physics::DefaultRaycastLayers,
                                      QueryTriggerInteraction::Ignore)),
            (V{"Layer8"}));
  // A mask holds one bit per layer, so 1 << 8 selects layer 8 alone.
  EXPECT_EQ(names(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, Physics::Infinity, 1 << 8)), (V{"Layer8"}));
  // A wider mask brings back layer 2 but not the inactive or disabled colliders, which are
  // excluded whatever the mask.
  EXPECT_EQ(names(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, Physics::Infinity, Physics::AllLayers)),
            (V{"Trigger", "IgnoreRaycast", "Layer8"}));

  hidden->gameObject()->SetActive(true);
  off->SetEnabled(true);
  EXPECT_EQ(names(Physics::RaycastAll({0, 0, 0}, {0, 0, 1})), (V{"Trigger", "Hidden", "Off", "Layer8"}));
  // A ray that starts inside a box does not hit that box.
  EXPECT_EQ(names(Physics::RaycastAll({0, 0, 4}, {0, 0, 1})), (V{"Off", "Layer8"}));
}

TEST(Raycast, StoredHitReadsAbsentOnceItsObjectIsDestroyed) {
  engine::testing::Harness h;
  auto* box = Make<BoxCollider>("Box", {0, 0, 5});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  // Destruction takes effect at once, with no step in between. The stored hit must then read as
  // empty instead of pointing at a dead collider.
  DestroyImmediate(box->gameObject());
  EXPECT_FALSE(hit.collider);
  EXPECT_EQ(hit.gameObject(), nullptr);
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
}

TEST(Overlap, SphereTestsAgainstBoundsNotShapes) {
  engine::testing::Harness h;
  // Turned 45 degrees, the unit box's bounds reach 0.707 from its centre along X and Z.
  auto* box = Make<BoxCollider>("Turned", {0, 0, 0});
  box->transform()->SetRotation(quat::Euler(0, 45, 0));
  Make<SphereCollider>("Far", {10, 0, 0});
  auto* trig = Make<SphereCollider>("Trig", {0, 0, -3});
  trig->SetIsTrigger(true);

  // The turned box's bounds have their corner at (0.707, 0.707) in X and Z, which is 0.697 from
  // (1.2, 1.2): inside radius 0.8, outside 0.6. The box's own face is about 1.197 away, so a test
  // against the real shape would fail at both radii.
  struct Case {
    Vector3 centre;
    float radius;
    // Compared as a whole vector, so order matters; the names stand in the order the objects were
    // made. Trig is missing from the 5.1 case because its bounds are sqrt(4.5² + 2.5²) = 5.15
    // away.
    std::vector<std::string> want;
  } cases[] = {
      // The corner of the bounds is inside this sphere; the box itself is not.
      {{1.2f, 0, 1.2f}, 0.8f, {"Turned"}},
      {{1.2f, 0, 1.2f}, 0.6f, {}},
      {{5, 0, 0}, 5.1f, {"Turned", "Far"}},
      {{0, 0, -2}, 0.6f, {"Trig"}},
      {{0, 0, -2}, 1.35f, {"Turned", "Trig"}},
  };
  for (auto& c : cases) {
    std::vector<std::string> got;
    for (Collider* col : Physics::OverlapSphere(c.centre, c.radius)) got.push_back(col->gameObject()->name());
    EXPECT_EQ(got, c.want) << c.centre.x << "," << c.centre.z << " r " << c.radius;
  }
  box->gameObject()->SetActive(false);
  EXPECT_TRUE(Physics::OverlapSphere({1.2f, 0, 1.2f}, 0.8f).empty());
}

TEST(Bodies, BallFallsOntoFloorAndBothHearTheContact) {
  engine::testing::Harness h;
  auto* floor = Make<BoxCollider>("Floor", {0, 0, 0});
  // The floor is 1 thick around y = 0, so its top is at 0.5 and a ball of radius 0.5 comes to rest
  // with its centre at 1.0. From 5.5 that is a drop of 4.5.
  floor->SetSize({10, 1, 10});
  auto* floorLog = floor->gameObject()->AddComponent<ContactLog>();
  auto* ball = Make<SphereCollider>("Ball", {0, 5.5f, 0});
  auto* body = ball->gameObject()->AddComponent<Rigidbody>();
  auto* ballLog = ball->gameObject()->AddComponent<ContactLog>();

  // Half a second of free fall covers about 1.2 m, which leaves the ball near 4.3 and well short
  // of the floor.
  h.Advance(0.5);
  EXPECT_LT(ball->transform()->position().y, 5.f) << "gravity pulls it down";
  EXPECT_TRUE(ballLog->seen.empty());
  // The whole fall takes about 0.96 s, so of the 3 s in total roughly 2 are spent in contact. That
  // is what tests for repeated enters.
  h.Advance(2.5);

  // Dropped 4.5 m: it arrives at about sqrt(2 g h) = 9.4 m/s.
  ASSERT_EQ(ballLog->seen.size(), 1u) << "one enter, however long it rests";
  // The reference points into the vector, so it must not be used after a step that could log
  // another contact. No step follows here.
  const Collision& c = ballLog->seen[0];
  EXPECT_EQ(c.gameObject.get(), floor->gameObject());
  EXPECT_EQ(c.collider.get(), floor);
  // The velocity is the other object's relative to the listener's. The floor is still and the ball
  // moves down, so the ball sees a positive y. The tolerance allows for the fall being worked out
  // in discrete steps.
  EXPECT_NEAR(c.relativeVelocity.y, std::sqrt(2 * 9.81f * 4.5f), 0.5f);
  EXPECT_NEAR(c.relativeVelocity.x, 0, 1e-3f);
  ASSERT_EQ(c.contactCount(), 1);
  // The normal points from the other object towards the listener: up for the ball, down for the
  // floor.
  ExpectVec(c.GetContact(0).normal, {0, 1, 0}, 1e-3f);

  ASSERT_EQ(floorLog->seen.size(), 1u);
  EXPECT_EQ(floorLog->seen[0].rigidbody.get(), body);
  EXPECT_NEAR(floorLog->seen[0].relativeVelocity.y, -c.relativeVelocity.y, 1e-4f);
  ExpectVec(floorLog->seen[0].GetContact(0).normal, {0, -1, 0}, 1e-3f);

  EXPECT_NEAR(ball->transform()->position().y, 1.0f, 0.05f) << "resting on the floor's top at 0.5";
  EXPECT_NEAR(body->velocity().y, 0, 0.05f);
}

TEST(Bodies, SwitchingKinematicOffDropsAHeldBody) {
  engine::testing::Harness h;
  auto* box = Make<BoxCollider>("Bottle", {0, 5, 0});
  auto* body = box->gameObject()->AddComponent<Rigidbody>();
  body->SetIsKinematic(true);
  h.Advance(1.0);
  EXPECT_FLOAT_EQ(box->transform()->position().y, 5.f);
  // A kinematic body follows its transform.
  box->transform()->SetPosition({1, 6, 0});
  h.Advance(0.5);
  ExpectVec(box->transform()->position(), {1, 6, 0});

  body->SetIsKinematic(false);
  h.Advance(0.5);
  float fallen = 6.f - box->transform()->position().y;
  // Free fall from rest gives 0.5 * 9.81 * 0.5² = 1.23 m. Speed left over from the earlier move of
  // the transform would show up here.
  EXPECT_NEAR(fallen, 0.5f * 9.81f * 0.25f, 0.15f);
  EXPECT_LT(body->velocity().y, -4.f);
}

TEST(Bodies, AKinematicBodyMovedByItsTransformPushesOthers) {
  engine::testing::Harness h;
  auto* crate = Make<BoxCollider>("Crate", {0, 0, 0});
  auto* crateBody = crate->gameObject()->AddComponent<Rigidbody>();
  // Without gravity the crate stays at the paddle's height until it is struck.
  crateBody->SetUseGravity(false);
  auto* log = crate->gameObject()->AddComponent<ContactLog>();
  auto* paddle = Make<BoxCollider>("Paddle", {-2, 0, 0});
  paddle->gameObject()->AddComponent<Rigidbody>()->SetIsKinematic(true);
  // The paddle sweeps along +X at 3 m/s, moved by code every frame.
  for (int frame = 0; frame < 60; ++frame) {
    // Each frame adds 0.05, and the faces start 1 apart (-1.5 and -0.5), so contact comes at about
    // frame 20 and the remaining frames push the crate.
    paddle->transform()->Translate({3.f / 60.f, 0, 0}, Space::World);
    h.Step(1);
  }
  ASSERT_EQ(log->seen.size(), 1u);
  EXPECT_EQ(log->seen[0].collider.get(), paddle);
  EXPECT_GT(log->seen[0].relativeVelocity.x, 1.f) << "the paddle came at it along +X";
  ExpectVec(log->seen[0].GetContact(0).normal, {1, 0, 0}, 1e-2f);
  EXPECT_GT(crateBody->velocity().x, 1.f);
  EXPECT_GT(crate->transform()->position().x, 0.2f);
}

TEST(Bodies, ForcesAndExplosionsPushAndGravityCanBeOff) {
  engine::testing::Harness h;
  auto* a = Make<SphereCollider>("A", {2, 0, 0})->gameObject()->AddComponent<Rigidbody>();
  auto* b = Make<SphereCollider>("B", {0, 0, 8})->gameObject()->AddComponent<Rigidbody>();
  auto* c = Make<SphereCollider>("C", {0, 0, -3})->gameObject()->AddComponent<Rigidbody>();
  for (auto* r : {a, b, c}) r->SetUseGravity(false);
  a->AddExplosionForce(10, {0, 0, 0}, 5, 0, ForceMode::Impulse);
  b->AddExplosionForce(10, {0, 0, 0}, 5, 0, ForceMode::Impulse);  // out of reach
  // VelocityChange sets the speed directly without regard to mass, and the direction leads away
  // from the other two bodies.
  c->AddForce({0, 0, -2}, ForceMode::VelocityChange);
  h.Step(1);
  // 10 * (1 - 2/5) = 6 along +X for a 1 kg body.
  ExpectVec(a->velocity(), {6, 0, 0}, 1e-3f);
  ExpectVec(b->velocity(), {0, 0, 0});
  ExpectVec(c->velocity(), {0, 0, -2}, 1e-3f);
  // The blast is level with the body and has no upward modifier, so no part of the push goes into
  // y.
  EXPECT_NEAR(a->transform()->position().y, 0, 1e-5f);
}

}  // namespace
