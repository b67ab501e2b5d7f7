// The movers on small fixtures: the slide's bounds, the swing's bounds and the spin's turn on a
// shot's pause and resume.
#include <cmath>

#include <gtest/gtest.h>

#include "platform/engine/GameObject.h"
#include "platform/engine/Harness.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "round/TargetMovers.h"

namespace {

using engine::GameObject;

// Seven seconds of frames cover two turns and no third. From 0 the slide needs 30 / 15 = 2 s to
// reach -30, then 60 / 15 = 4 s to reach +30, so a third turn would come at about 10 s.
TEST(TargetMoversTest, TheSlideGoesLeftFirstAndTurnsOncePerBound) {
  engine::testing::Harness h;
  GameObject* go = GameObject::Create("Slider");
  go->AddComponent<SelfDoMove>();
  double t = 0, firstTurn = -1, secondTurn = -1;
  float last = 0, lastStep = 0;
  for (int i = 0; i < 60 * 7; ++i) {
    h.Step();
    t += engine::Time::deltaTime();
    float x = go->transform()->localPosition().x, step = x - last;
    // Two steps of opposite sign multiply to a negative number, which marks a turn. The first turn
    // fills firstTurn, and a later one goes to secondTurn.
    if (i > 0 && step * lastStep < 0) (firstTurn < 0 ? firstTurn : secondTurn) = t;
    last = x;
    lastStep = step;
  }
  EXPECT_NEAR(firstTurn, 2.0, 0.1) << "passes -30 at 15 units a second";
  EXPECT_NEAR(secondTurn - firstTurn, 4.0, 0.1) << "then all the way to +30";

  // One second at 15 units a second takes it from 40 to 25, so it walks back and is not snapped to
  // the bound at 30.
  GameObject* beyond = GameObject::Create("Beyond");
  beyond->transform()->SetLocalPosition({40, 0, 0});
  beyond->AddComponent<SelfDoMove>();
  h.Advance(1);
  EXPECT_NEAR(beyond->transform()->localPosition().x, 25, 0.5) << "placed past the bound, it heads back";
}

TEST(TargetMoversTest, TheSwingStaysWithinItsBoundsAndStartsAfterItsDelay) {
  engine::testing::Harness h;
  GameObject* go = GameObject::Create("Swing");
  auto* swing = go->AddComponent<SelfDoRotate>();
  swing->isRandomRotateSpeed = true;
  swing->minRandomSpeed = 20;
  swing->maxRandomSpeed = 40;
  swing->maxDegree = 25;
  swing->minDegree = -25;
  swing->delayTime = 1;
  h.Advance(0.9);
  EXPECT_FALSE(swing->IsRotate());
  // The speed is already chosen during the delay, though the swing is not turning yet. Its sign
  // gives the direction, so the range is checked on the absolute value.
  const float speed = std::fabs(swing->RotateSpeed());
  EXPECT_GE(speed, 20.f);
  EXPECT_LE(speed, 40.f);
  float lowest = 0, highest = 0;
  for (int i = 0; i < 60 * 10; ++i) {
    h.Step();
    float y = go->transform()->localEulerAngles().y;
    // Euler angles read from 0 to 360, so a swing to -25 shows as 335; taking off 360 gives back
    // -25.
    if (y > 180) y -= 360;
    lowest = std::min(lowest, y);
    highest = std::max(highest, y);
    EXPECT_FLOAT_EQ(std::fabs(swing->RotateSpeed()), speed) << "one speed for the whole round";
  }
  EXPECT_TRUE(swing->IsRotate());
  // Even at 20 degrees a second, the nine or so seconds of turning cover more than the 75 degrees
  // needed to touch both bounds. At 40 a frame turns about 0.67 degrees, so an overshoot stays
  // within the tolerance of 1.
  EXPECT_NEAR(highest, 25, 1.0);
  EXPECT_NEAR(lowest, -25, 1.0);
}

TEST(TargetMoversTest, TheSpinKeepsItsDirectionOverAShotsPauseAndResume) {
  engine::testing::Harness h;
  struct Case {
    bool flag;
    float afterPause, afterResume;
  } cases[] = {{true, -20, 20}, {false, 20, 20}};
  // With the flag set, pausing turns 20 into -20 and resuming turns it back to 20, so the
  // direction survives the pair of calls. Without it the speed stays at 20 throughout.
  for (const Case& c : cases) {
    GameObject* go = GameObject::Create("Carousel");
    auto* spin = go->AddComponent<SelfDoRotateOver360>();
    spin->isChangeRotateDirectionWhileShootted = c.flag;
    spin->SetIsRotate(false);
    EXPECT_EQ(spin->rotateSpeed, c.afterPause) << "flag " << c.flag;
    float y = go->transform()->localEulerAngles().y;
    h.Step(10);
    EXPECT_FLOAT_EQ(go->transform()->localEulerAngles().y, y) << "still while the bullet flies";
    spin->SetIsRotate(true);
    EXPECT_EQ(spin->rotateSpeed, c.afterResume) << "flag " << c.flag;
  }
  // Below a spinning parent the held heading stays put in the world.
  GameObject* parent = GameObject::Create("Turntable");
  parent->AddComponent<SelfDoRotateOver360>()->isChangeRotateDirectionWhileShootted = false;
  GameObject* child = GameObject::Create("Rider");
  child->transform()->SetParent(parent->transform(), false);
  child->AddComponent<CannotChangeDirectTarget>();
  for (int i = 0; i < 60 * 20; ++i) {  // more than a full turn of the parent
    h.Step();
    float yaw = child->transform()->eulerAngles().y;
    // Adding 180 before the remainder keeps headings around zero together: 359.8 becomes 179.8 and
    // 0.2 becomes 180.2, both close to 180.
    EXPECT_NEAR(std::fmod(yaw + 180.f, 360.f), 180.f, 0.5f) << "frame " << i;
  }
}

}  // namespace
