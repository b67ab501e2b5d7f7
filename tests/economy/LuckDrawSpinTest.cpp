// The wheel's motion at the frame rates players have: every slot, slot 0 included, stops past its
// target within the first turn of the seek, bounces above it and settles on it.
#include <gtest/gtest.h>

#include <cmath>

#include "economy/LuckDrawSpin.h"

namespace {
// Going down from `from` to `to`, in degrees 0..360.
float Down(float from, float to) { return std::fmod(from - to + 720.0f, 360.0f); }
}  // namespace

TEST(LuckDrawSpinTest, EverySlotStopsPastItsTargetBouncesAndSettlesAtAnyFrameRate) {
  for (float fps : {60.0f, 40.0f, 30.0f, 20.0f}) {
    const float dt = 1 / fps;
    for (int slot = 0; slot < 8; ++slot) {
      for (int startSlot : {0, 3, 7}) {
        LuckDrawSpin spin;
        if (startSlot) {  // start where an earlier draw left the disc
          spin.Begin(startSlot);
          for (int i = 0; i < 100000 && !spin.Step(dt); ++i) {}
        }
        SCOPED_TRACE(testing::Message() << fps << " fps, slot " << slot << " from slot " << startSlot);
        spin.Begin(slot);
        const float target = LuckDrawSpin::TargetAngle(slot);
        float stopAngle = -1, highest = -1;
        int frames = 0;
        bool settled = false;
        while (!settled && frames < 100000) {
          LuckDrawSpin::Phase before = spin.phase();
          settled = spin.Step(dt);
          ++frames;
          if (before == LuckDrawSpin::Phase::Seeking && spin.phase() == LuckDrawSpin::Phase::Snapping) {
            stopAngle = spin.angle();
            EXPECT_LE(spin.seekTurned(), 360.0f + LuckDrawSpin::kMaxSpeed * dt) << "more than one turn of seeking";
          }
          if (spin.phase() == LuckDrawSpin::Phase::Snapping) highest = std::max(highest, Down(spin.angle(), target - 180));
        }
        ASSERT_TRUE(settled);
        // Stopped 5 degrees past the target or up to one frame's turn further.
        float past = Down(target, stopAngle);
        EXPECT_GE(past, LuckDrawSpin::kPastTarget - 0.01f);
        EXPECT_LE(past, LuckDrawSpin::kPastTarget + LuckDrawSpin::kMaxSpeed * dt + 0.01f);
        EXPECT_NEAR(highest, 180 + LuckDrawSpin::kOvershoot, 0.5f) << "bounces 10 degrees above the target";
        EXPECT_NEAR(std::fmod(spin.angle(), 360.0f), std::fmod(target, 360.0f), 1e-3f);
        // Spin 4 s, seek at most a turn and a bit, snap 0.4 s.
        EXPECT_LE(frames * dt, 4 + 1 + 360 / 400.0f + 0.4f + 3 * dt);
      }
    }
  }
}

TEST(LuckDrawSpinTest, TheWeightedPickMatchesRunningTotals) {
  const std::vector<int> w{10, 0, 5, 1, 1, 1, 1, 1, 99};  // a ninth row is never walked
  struct Case { int r, slot; } cases[] = {{1, 0}, {10, 0}, {11, 2}, {15, 2}, {16, 3}, {20, 7}, {21, 0}, {500, 0}};
  for (const Case& c : cases) EXPECT_EQ(LuckDrawSpin::PickSlot(w, c.r), c.slot) << "r " << c.r;
  EXPECT_EQ(LuckDrawSpin::MaxR({0, 0}), 1);
  EXPECT_EQ(LuckDrawSpin::MaxR({1}), 1);
  EXPECT_EQ(LuckDrawSpin::MaxR({3, 4}), 6);
  EXPECT_EQ(LuckDrawSpin::PickSlot({0, 0}, 1), 0);
}
