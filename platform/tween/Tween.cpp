/*
 * Moves one tween along its clock and turns elapsed time into a round and eased progress for the
 * subclass. Advance uses up the delay, calls Begin once, moves `elapsed_` either way and then
 * fires the callbacks; the control methods only change the state it reads. Once killed, a tween
 * stays dead.
 */
#include "platform/tween/Tween.h"

#include <cmath>
#include <limits>

namespace tween {

Tween::~Tween() = default;

void Tween::SetTarget(engine::Object* target) {
  target_ = target;
  // Tells a tween that never had a target from one whose target has been destroyed; `target_` is
  // null in both cases.
  hasTarget_ = target != nullptr;
}

double Tween::fullDuration() const {
  if (loops < 0) return std::numeric_limits<double>::infinity();
  return double(duration) * std::max(loops, 1);
}

void Tween::Play() {
  if (killed_) return;
  playing_ = backwards_ ? elapsed_ > 0 : !complete_;
}

void Tween::Restart(bool includeDelay) {
  if (killed_) return;
  elapsed_ = 0;
  delayElapsed_ = includeDelay ? 0 : delay;
  backwards_ = false;
  complete_ = false;
  playing_ = true;
  // Before Begin has run there is no start value to write back.
  if (started_ && (!hasTarget_ || target_)) ApplyAt(0);
}

void Tween::PlayForward() {
  if (killed_) return;
  backwards_ = false;
  // A zero-length tween that has not started has no time left, yet must still run once to write
  // its end value.
  playing_ = elapsed_ < fullDuration() || !started_;
}

void Tween::PlayBackwards() {
  if (killed_) return;
  backwards_ = true;
  complete_ = false;
  playing_ = started_ && elapsed_ > 0;
}

void Tween::Advance(float dt) {
  if (killed_) return;
  if (hasTarget_ && !target_) {
    killed_ = true;  // the target went away: end quietly (paused ones too, so none linger)
    return;
  }
  if (!playing_) return;
  if (!backwards_ && delayElapsed_ < delay) {
    delayElapsed_ += dt;
    if (delayElapsed_ < delay) return;
    // Time beyond the delay counts as play: with 0.4 of a 0.5 delay spent, a step of 0.2 plays
    // 0.1.
    dt = delayElapsed_ - delay;
    delayElapsed_ = delay;
  }
  if (!started_) {
    started_ = true;
    Begin();
  }
  double full = fullDuration();
  bool finished = false, atStart = false;
  if (backwards_) {
    elapsed_ -= dt;
    if (elapsed_ <= 0) elapsed_ = 0, atStart = true;
  } else {
    elapsed_ += dt;
    if (elapsed_ >= full) elapsed_ = full, finished = true;
  }
  ApplyAt(elapsed_);
  if (onUpdate) onUpdate();
  if (killed_) return;  // killed from its own update
  if (atStart) playing_ = false;
  if (finished) {
    complete_ = true;
    playing_ = false;
    if (autoKill) killed_ = true;
    if (onComplete) {
      auto fn = onComplete;  // the callback may replace it
      fn();
    }
  }
}

void Tween::ApplyAt(double elapsed) {
  int loop = 0;
  float t = 1;
  if (duration > 0) {
    double rounds = elapsed / duration;
    loop = int(std::floor(rounds));
    t = float(rounds - loop);
    // With duration 2 and 3 loops, 5 seconds is round 2 at 0.5. At 6 the division gives round 3 at
    // 0, so it is pulled back to the end of round 2.
    if (loops >= 0 && loop >= std::max(loops, 1)) {
      loop = std::max(loops, 1) - 1;
      t = 1;
    }
  } else if (loops > 0) {
    loop = loops - 1;
  }
  if (loopType == LoopType::Yoyo && (loop & 1)) t = 1 - t;
  Apply(Evaluate(ease, t, overshoot), loopType == LoopType::Incremental ? loop : 0);
}

}  // namespace tween
