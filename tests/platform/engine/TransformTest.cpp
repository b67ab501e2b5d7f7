// Transforms in the game's frame (left-handed, +Z forward, Euler Z-X-Y) and the math helpers.
#include <gtest/gtest.h>

#include "platform/engine/GameObject.h"
#include "platform/engine/Harness.h"
#include "platform/engine/Math.h"
#include "platform/engine/Transform.h"

using namespace engine;

namespace {

// Compares component by component, so a failure shows which axis is off.
void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Transform, EulerReadBackIsInZeroTo360) {
  engine::testing::Harness h;
  auto* t = GameObject::Create("T")->transform();
  struct Case {
    Vector3 in, out;
  };
  // Angles are brought into one turn: -90 reads back as 270 and 540 as 180. Pitch stays within 90
  // degrees of level in every case, because beyond that another set of angles describes the same
  // rotation.
  const Case cases[] = {{{0, -90, 0}, {0, 270, 0}},     {{-10, 0, 0}, {350, 0, 0}}, {{30, 45, 60}, {30, 45, 60}},
                        {{0, 540, 0}, {0, 180, 0}},     {{0, 0, -1}, {0, 0, 359}},  {{10, 200, 350}, {10, 200, 350}}};
  for (const Case& c : cases) {
    t->SetLocalEulerAngles(c.in);
    ExpectNear(t->localEulerAngles(), c.out, 2e-3f);
  }
}

TEST(Transform, AxesFollowTheLeftHandedFrame) {
  engine::testing::Harness h;
  auto* t = GameObject::Create("T")->transform();
  t->SetEulerAngles({0, 90, 0});
  ExpectNear(t->forward(), {1, 0, 0});  // yaw right turns forward toward +X
  ExpectNear(t->right(), {0, 0, -1});
  t->SetEulerAngles({90, 0, 0});
  ExpectNear(t->forward(), {0, -1, 0});  // positive pitch looks down
  t->SetEulerAngles({0, 0, 90});
  ExpectNear(t->up(), {-1, 0, 0});
  t->SetPosition({0, 0, 0});
  t->LookAt(Vector3(0, 10, 10));
  ExpectNear(t->forward(), glm::normalize(Vector3(0, 1, 1)));
  // The target lies 45 degrees above the horizon. Positive pitch looks down, so looking up is -45,
  // which reads back as 315.
  ExpectNear(t->eulerAngles(), {315, 0, 0});
}

TEST(Transform, HierarchyPointsAndReparenting) {
  engine::testing::Harness h;
  auto* parent = GameObject::Create("P")->transform();
  auto* child = GameObject::Create("C")->transform();
  parent->SetPosition({10, 0, 0});
  parent->SetEulerAngles({0, 90, 0});
  parent->SetLocalScale({2, 2, 2});
  child->SetParent(parent, false);
  child->SetLocalPosition({0, 0, 1});
  // The local point (0, 0, 1) is scaled to (0, 0, 2), turned by the yaw of 90 to (2, 0, 0) and
  // moved by 10 to x = 12. TransformPoint must agree, and its inverse must lead back.
  ExpectNear(child->position(), {12, 0, 0});
  ExpectNear(parent->TransformPoint({0, 0, 1}), {12, 0, 0});
  ExpectNear(parent->InverseTransformPoint({12, 0, 0}), {0, 0, 1});
  ExpectNear(child->lossyScale(), {2, 2, 2});
  // Keeping the world pose.
  child->SetParent(nullptr, true);
  ExpectNear(child->position(), {12, 0, 0});
  ExpectNear(child->eulerAngles(), {0, 90, 0}, 2e-3f);
  ExpectNear(child->localScale(), {2, 2, 2});
  // Keeping local values instead.
  child->SetParent(parent, false);
  // The local position is still what it was without a parent, (12, 0, 0), so the world position
  // has changed.
  ExpectNear(child->localPosition(), {12, 0, 0});
  // Sibling order.
  auto* a = GameObject::Create("A")->transform();
  a->SetParent(parent);
  a->SetAsFirstSibling();
  EXPECT_EQ(parent->GetChild(0), a);
  EXPECT_EQ(child->GetSiblingIndex(), 1);
  EXPECT_EQ(parent->Find("A"), a);
  child->Translate({0, 1, 0}, Space::World);
  // One unit up in the world is half a unit in local space, because the parent scales by 2.
  ExpectNear(child->localPosition(), Vector3(12, 0.5f, 0));
  parent->Rotate({0, 1, 0}, 90, Space::Self);
  ExpectNear(parent->eulerAngles(), {0, 180, 0}, 2e-3f);
}

TEST(Math, QuaternionsAndVectors) {
  ExpectNear(quat::FromToRotation({0, 1, 0}, {0, 0, 1}) * Vector3(0, 1, 0), {0, 0, 1});
  EXPECT_NEAR(quat::Angle(quat::Euler(0, 0, 0), quat::Euler(0, 90, 0)), 90.f, 1e-3f);
  // Half of a 90 degree yaw is 45 degrees, which turns forward to the middle between +Z and +X.
  ExpectNear(quat::Slerp(quat::Identity(), quat::Euler(0, 90, 0), 0.5f) * Vector3(0, 0, 1),
             glm::normalize(Vector3(1, 0, 1)));
  // Looking straight back is a half turn.
  ExpectNear(quat::LookRotation({0, 0, -1}) * Vector3(0, 0, 1), {0, 0, -1});
  EXPECT_NEAR(vec::Angle({1, 0, 0}, {0, 1, 0}), 90.f, 1e-4f);
}

TEST(Math, ScalarHelpers) {
  struct PP {
    float t, len, want;
  };
  // With length 1 the pattern repeats every 2: 1.5 is on the way back down at 0.5, 2.25 is 0.25
  // into the next round, and -0.25 is mirrored to 0.25.
  for (PP c : {PP{0.5f, 1, 0.5f}, PP{1.5f, 1, 0.5f}, PP{2.25f, 1, 0.25f}, PP{-0.25f, 1, 0.25f}})
    EXPECT_NEAR(mathf::PingPong(c.t, c.len), c.want, 1e-6f);
  // Halves go to even.
  EXPECT_DOUBLE_EQ(mathf::Round(2.0005, 3), 2.0);
  // At three digits this is 2001.5, which goes to the even 2002, while 2000.5 above goes down to
  // 2000. Rounding halves up would give 2.001 there.
  EXPECT_DOUBLE_EQ(mathf::Round(2.0015, 3), 2.002);
  EXPECT_DOUBLE_EQ(mathf::Round(1.23456789, 6), 1.234568);
  EXPECT_EQ(mathf::RoundToInt(2.5f), 2);
  EXPECT_EQ(mathf::RoundToInt(3.5f), 4);
}

TEST(Math, SmoothDampFollowsTheCriticallyDampedSpring) {
  // One step by hand, in single precision.
  float v = 0;
  // The function takes the velocity by reference and updates it, so v is a second result and is
  // checked first.
  float out = mathf::SmoothDamp(0.f, 400.f, v, 0.5f, 1.f / 60);
  // omega is 2 / 0.5 = 4 and x is 4 / 60. The polynomial in e stands in for exp(x), and its
  // coefficients have to match the function's own, since EXPECT_FLOAT_EQ allows just a few units
  // in the last place.
  float omega = 2.f / 0.5f, x = omega / 60.f;
  float e = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
  float c = -400.f, t = (0 + omega * c) / 60.f;
  EXPECT_FLOAT_EQ(v, (0 - omega * t) * e);
  EXPECT_FLOAT_EQ(out, 400.f + (c + t) * e);
  // It converges without overshoot, and velocity carries over between calls.
  float cur = 0;
  v = 0;
  // 600 frames are 10 s, fifty times the smooth time, so the value has long settled.
  for (int i = 0; i < 600; ++i) {
    cur = mathf::SmoothDamp(cur, 1.f, v, 0.2f, 1.f / 60);
    ASSERT_LE(cur, 1.f);
  }
  EXPECT_NEAR(cur, 1.f, 1e-4f);
}

TEST(Math, RandomRanges) {
  bool sawMax = false;
  for (int i = 0; i < 2000; ++i) {
    int r = Random::Range(1, 4);
    ASSERT_GE(r, 1);
    ASSERT_LT(r, 4) << "the integer maximum is exclusive";
    float f = Random::Range(0.f, 1.f);
    ASSERT_GE(f, 0.f);
    ASSERT_LE(f, 1.f);
    // Range(1, 4) yields 1, 2 or 3. Seeing a 3 shows that the largest allowed value is reached;
    // missing it in 2000 even draws is practically impossible.
    sawMax |= r == 3;
  }
  EXPECT_TRUE(sawMax);
  // Generators with equal seeds must give equal sequences, each independent of the other.
  Random::Generator a(42), b(42);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(a.Range(1000, 9999), b.Range(1000, 9999));
  Color c;
  EXPECT_TRUE(Color::TryParseHtml("#7f7fe5", c));
  // The last two digits, e5, are 229 in decimal, and channels are scaled to the range 0 to 1.
  EXPECT_NEAR(c.b, 229.f / 255.f, 1e-6f);
  EXPECT_FALSE(Color::TryParseHtml("#zz", c));
}

}  // namespace
