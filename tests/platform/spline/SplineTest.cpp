// Followers walking paths over time, through pauses, resumes and stops.
#include <gtest/gtest.h>

#include "platform/engine/GameObject.h"
#include "platform/engine/Harness.h"
#include "platform/engine/ObjectFile.h"
#include "platform/engine/Objects.h"
#include "platform/engine/Transform.h"
#include "platform/spline/SplineFollower.h"
#include "platform/spline/SplinePath.h"

using engine::GameObject;
using engine::Vector3;
using spline::SplineFollower;
using spline::SplinePath;
using spline::WrapMode;

namespace {

class SplineTest : public ::testing::Test {
 protected:
  SplinePath* Path(std::vector<Vector3> points, bool closed = false) {
    auto* p = GameObject::Create("Path")->AddComponent<SplinePath>();
    p->SetPoints(std::move(points));
    p->closed = closed;
    return p;
  }
  // The speed is in units per second along the path, which lets the tests work out positions from
  // the time advanced.
  SplineFollower* Walker(SplinePath* path, float speed, WrapMode mode) {
    auto* f = GameObject::Create("Walker")->AddComponent<SplineFollower>();
    f->spline = path;
    f->followSpeed = speed;
    f->wrapMode = mode;
    return f;
  }
  float X(SplineFollower* f) { return f->transform()->position().x; }
  engine::testing::Harness h;
};

TEST_F(SplineTest, WalksThroughPauseResumeAndStop) {
  SplinePath* path = Path({{0, 0, 0}, {10, 0, 0}, {20, 0, 0}});
  // Moving the path object shifts the walk to z 5 while x still shows the distance covered.
  path->transform()->SetPosition({0, 0, 5});
  SplineFollower* f = Walker(path, 2, WrapMode::Clamp);
  h.Advance(1);
  // One second at speed 2 gives x 2. The tolerance leaves room for one frame's travel, 2/60 or
  // about 0.033.
  EXPECT_NEAR(X(f), 2, 0.05f);
  EXPECT_NEAR(f->transform()->position().z, 5, 1e-4f) << "the path's transform places it";

  // Far longer than the time advanced below, so only Resume can end this pause.
  f->Pause(1000);
  h.Advance(2);
  EXPECT_NEAR(X(f), 2, 0.05f);
  EXPECT_TRUE(f->isPaused());
  f->Resume();
  h.Advance(1);
  EXPECT_NEAR(X(f), 4, 0.05f);

  // A short pause ends by itself.
  f->Pause(0.5f);
  h.Advance(1.5);
  // Of the 1.5 seconds, 0.5 are spent paused and 1 walking at speed 2, which takes x from 4 to 6.
  EXPECT_NEAR(X(f), 6, 0.1f);

  f->Stop();
  h.Advance(1);
  f->Resume();  // the next shot's resume must not bring a stopped walker back
  h.Advance(1);
  EXPECT_NEAR(X(f), 6, 0.1f);
  EXPECT_TRUE(f->isStopped());
}

// One wrap mode with the time to walk and the x expected at the end, on a straight path 10 long at
// speed 4.
struct WrapCase {
  const char* name;
  WrapMode mode;
  float seconds;
  float expectedX;
};
class SplineWrap : public SplineTest, public ::testing::WithParamInterface<WrapCase> {};

// The distance walked is 4 times the seconds, and the mode folds it into the path. Clamp: 16 stops
// at 10. Loop: 12 wraps to 2. PingPong: 12 turns back to 8, and 22 turns at both ends and reaches
// 2.
TEST_P(SplineWrap, PositionAfterTime) {
  const WrapCase& c = GetParam();
  SplineFollower* f = Walker(Path({{0, 0, 0}, {10, 0, 0}}), 4, c.mode);
  h.Advance(c.seconds);
  EXPECT_NEAR(X(f), c.expectedX, 0.1f);
}
// The last argument names each case after its name field, so those names must be unique and hold
// only characters that a test name allows.
INSTANTIATE_TEST_SUITE_P(Modes, SplineWrap,
                         ::testing::Values(WrapCase{"ClampHoldsTheEnd", WrapMode::Clamp, 4, 10},
                                           WrapCase{"LoopStartsAgain", WrapMode::Loop, 3, 2},
                                           WrapCase{"PingPongTurnsBack", WrapMode::PingPong, 3, 8},
                                           WrapCase{"PingPongTwice", WrapMode::PingPong, 5.5f, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SplineTest, CurvedPathsPassThroughTheirPointsAtEvenSpeed) {
  SplinePath* path = Path({{0, 0, 0}, {5, 0, 5}, {10, 0, 0}, {15, 0, 5}});
  EXPECT_EQ(path->Evaluate(0), Vector3(0, 0, 0));
  EXPECT_NEAR(glm::distance(path->Evaluate(1), Vector3(15, 0, 5)), 0, 1e-4f);
  float len = path->length();
  // A curve through all four points cannot be shorter than the three straight lines between them,
  // each about 7.07 long, so about 21.2 together.
  EXPECT_GT(len, 3 * glm::length(Vector3(5, 0, 5)) - 0.01f);
  // The walk covers equal distances in equal times.
  SplineFollower* f = Walker(path, 3, WrapMode::Clamp);
  f->faceDirection = true;
  // One step goes first, so the first distance measured lies between two positions on the walk.
  h.Step();
  Vector3 last = f->transform()->position();
  for (int i = 0; i < 60; ++i) {
    h.Step();
    Vector3 now = f->transform()->position();
    // At speed 3 a frame covers 0.05. All 60 frames cover about 3 units, well short of the path's
    // end, so clamping cannot shorten a step.
    EXPECT_NEAR(glm::distance(now, last), 3.f / 60, 0.01f) << "frame " << i;
    last = now;
  }
  // A dot product this close to 1 means the walker faces along the path at the point it has
  // reached.
  EXPECT_GT(glm::dot(f->transform()->forward(), path->DirectionAtDistance(f->distance())), 0.99f);
}

TEST_F(SplineTest, FollowersFromATemplateAreFoundByType) {
  auto tops = engine::LoadObjectText(R"({"name": "Person", "children": [
      {"name": "Route", "components": [{"type": "SplinePath", "points": [[0, 0, 0], [0, 0, 10]]}]},
      {"name": "Body", "components": [{"type": "SplineFollower", "spline": {"ref": "/Person/Route"},
                                       "followSpeed": 5, "wrapMode": "PingPong", "startPercent": 0.5}]}]})",
                                     "test", false);
  engine::Instantiate(tops.front());
  engine::Instantiate(tops.front());
  auto followers = engine::FindObjectsOfType<SplineFollower>();
  // Two instances give two followers; the one in the template itself is not counted.
  ASSERT_EQ(followers.size(), 2u);
  h.Advance(0.5);
  // It starts halfway along a path 10 long, at 5, and half a second at speed 5 adds 2.5.
  for (SplineFollower* f : followers) EXPECT_NEAR(f->transform()->position().z, 7.5f, 0.1f);
  for (SplineFollower* f : followers) f->Pause(1000);
  h.Advance(1);
  for (SplineFollower* f : followers) EXPECT_NEAR(f->transform()->position().z, 7.5f, 0.1f);
}

TEST_F(SplineTest, DestroyedPathLeavesTheWalkerStill) {
  SplinePath* path = Path({{0, 0, 0}, {10, 0, 0}});
  // Loop mode has no end to stop at, so a walker still moving after the path is gone would be near
  // x 2 instead of 1.
  SplineFollower* f = Walker(path, 1, WrapMode::Loop);
  h.Advance(1);
  engine::Destroy(path->gameObject());
  h.Advance(1);
  EXPECT_NEAR(X(f), 1, 0.05f);
}

}  // namespace
