/*
 * Works as a small state machine: Begin arms it with a slot's angle, and repeated Step calls carry
 * it through the phases by frame time until one returns true. Rotate keeps angle_ from 0 up to
 * 360, which the seek arithmetic relies on. Choosing a slot is separate and stateless: MaxR bounds
 * the draw and PickSlot turns it into a slot.
 */
#include "economy/LuckDrawSpin.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Math.h"

int LuckDrawSpin::PickSlot(const std::vector<int>& weights, int r) {
  int total = 0;
  for (std::size_t i = 0; i < weights.size() && i < 8; ++i) {
    // With weights 10, 20, 30 and r = 11 the totals run 10, 30, so slot 1 is returned.
    total += weights[i];
    if (total >= r) return int(i);
  }
  return 0;
}

int LuckDrawSpin::MaxR(const std::vector<int>& weights) {
  int sum = 0;
  for (int w : weights) sum += w;
  return std::max(1, sum - 1);
}

float LuckDrawSpin::TargetAngle(int slot) {
  float a = 45.0f * float(slot);
  return a > 360 ? a - 360 : a;
}

void LuckDrawSpin::Begin(int slot) {
  speed_ = kStartSpeed;
  target_ = TargetAngle(std::max(0, slot));
  phase_ = Phase::Spinning;
  clock_ = 0;
  seekTurned_ = 0;
}

void LuckDrawSpin::Reset(float degrees) {
  phase_ = Phase::Idle;
  angle_ = 0;
  Rotate(-degrees);
}

void LuckDrawSpin::Rotate(float degrees) {
  // fmod keeps the sign of its first argument, so 10 turned by 30 gives -20, which becomes 340.
  angle_ = std::fmod(angle_ - degrees, 360.0f);
  if (angle_ < 0) angle_ += 360;
}

bool LuckDrawSpin::Step(float dt) {
  switch (phase_) {
    case Phase::Idle:
    case Phase::Settled: return false;
    case Phase::Spinning:
    case Phase::Seeking: {
      speed_ = engine::mathf::SmoothDamp(speed_, kMaxSpeed, velocity_, kSmoothTime, dt);
      const float turn = speed_ * dt;
      Rotate(turn);
      clock_ += dt;
      if (phase_ == Phase::Spinning) {
        if (clock_ < kRotateTime) return false;
        // From here to "5 degrees past the target" going down; slot 0 is met at 360.
        const float stopAt = (target_ == 0 ? 360.0f : target_) - kPastTarget;
        // Adding 720 keeps the argument positive: at angle 10 with stopAt 355 it is 375, leaving
        // 15 degrees to turn.
        seekDistance_ = std::fmod(angle_ - stopAt + 720.0f, 360.0f);
        seekTurned_ = 0;
        phase_ = Phase::Seeking;
        if (seekDistance_ > 0) return false;
      } else {
        seekTurned_ += turn;
        if (seekTurned_ < seekDistance_) return false;
      }
      speed_ = kMaxSpeed;
      phase_ = Phase::Snapping;
      clock_ = 0;
      snapFrom_ = angle_;
      return false;
    }
    case Phase::Snapping: {
      // Bounce between where it stopped and 10 degrees above the target, then settle on it.
      clock_ += dt;
      const float up = target_ + kOvershoot;
      // Takes the short way across 0: a stop at 354 for target 0 becomes -6, so the bounce runs
      // between -6 and 10.
      float from = snapFrom_ > up + 180 ? snapFrom_ - 360 : snapFrom_;
      if (clock_ < kBounceTime) {
        float t = std::fmod(clock_, 2 * kTweenTime) / kTweenTime;
        float k = t <= 1 ? t : 2 - t;
        angle_ = from + (up - from) * k;
      } else {
        float k = std::min(1.0f, (clock_ - kBounceTime) / kTweenTime);
        float bounceEnd = from + (up - from) * 1.0f;  // three tweens end high (0.1 out, back, out)
        angle_ = bounceEnd + (target_ - bounceEnd) * k;
        if (k >= 1) {
          angle_ = target_ >= 360 ? target_ - 360 : target_;
          phase_ = Phase::Settled;
          return true;
        }
      }
      if (angle_ < 0) angle_ += 360;
      return false;
    }
  }
  return false;
}
