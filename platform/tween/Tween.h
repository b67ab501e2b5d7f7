#pragma once
// One running tween: timing, loops, easing and callbacks. Subclasses read and write the animated
// value; game code holds tweens through Tweener handles.
#include <functional>

#include "platform/engine/Object.h"
#include "platform/tween/Ease.h"
#include "platform/tween/LoopType.h"

namespace tween {

class Tween {
 public:
  virtual ~Tween();

  // ---- settings (apply before the tween starts moving) ----
  float duration = 0;
  float delay = 0;
  /// Rounds to play; -1 plays without end.
  int loops = 1;
  LoopType loopType = LoopType::Restart;
  Ease ease = kDefaultEase;
  float overshoot = kDefaultOvershoot;
  /// The end value counts from the start value.
  bool relative = false;
  /// Writes changes instead of values, so several tweens on one value add up (relative moves).
  bool blendable = false;
  /// Runs on unscaled time (keeps moving while the time scale is 0).
  bool unscaledTime = false;
  /// Removed from the manager on completion; keep it for tweens that replay (tween animations).
  bool autoKill = true;
  std::function<void()> onComplete;
  std::function<void()> onUpdate;

  /// The object the tween animates; once it is destroyed the tween ends without completing.
  void SetTarget(engine::Object* target);

  // ---- state ----
  bool killed() const { return killed_; }
  bool complete() const { return complete_; }
  bool playing() const { return playing_ && !killed_; }
  bool backwards() const { return backwards_; }
  /// Seconds played into the loops (delay excluded).
  double elapsed() const { return elapsed_; }
  /// Total seconds of all loops (infinite for endless loops).
  double fullDuration() const;

  // ---- control ----
  /// Advances by `dt` seconds of its clock (the manager calls this).
  void Advance(float dt);
  void Kill() { killed_ = true; }
  void Pause() { playing_ = false; }
  void Play();
  /// Back to the start value, playing forwards from the beginning.
  void Restart(bool includeDelay = true);
  void PlayForward();
  void PlayBackwards();

 protected:
  /// Reads the start value (first time the tween moves).
  virtual void Begin() = 0;
  /// Writes the value for eased progress `e` of round `loop` (loop counts only for incremental loops).
  virtual void Apply(float e, int loop) = 0;

 private:
  void ApplyAt(double elapsed);
  engine::Ref<engine::Object> target_;
  bool hasTarget_ = false;
  double elapsed_ = 0;
  float delayElapsed_ = 0;
  bool started_ = false;
  bool playing_ = true;
  bool backwards_ = false;
  bool complete_ = false;
  bool killed_ = false;
};

}  // namespace tween
