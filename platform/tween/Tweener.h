#pragma once
// A handle to a tween, kept in fields and used to chain settings:
//   tween::Scale(t, 1.f, 0.5f).SetEase(tween::Ease::OutBack).OnComplete([] { ... });
// An empty handle ignores every call.
#include <functional>
#include <memory>

#include "platform/tween/Ease.h"
#include "platform/tween/LoopType.h"

namespace tween {

class Tween;

class Tweener {
 public:
  Tweener() = default;
  explicit Tweener(std::shared_ptr<Tween> tween) : tween_(std::move(tween)) {}

  /// True when the handle holds a tween (running or not).
  explicit operator bool() const { return tween_ != nullptr; }

  Tweener& SetEase(Ease ease, float overshoot = kDefaultOvershoot);
  /// `loops` rounds (-1: without end) of the given kind.
  Tweener& SetLoops(int loops, LoopType type = LoopType::Restart);
  Tweener& SetDelay(float seconds);
  /// The end value is an offset from the start value.
  Tweener& SetRelative(bool relative = true);
  /// Adds its change to the value instead of writing it, so overlapping tweens add up.
  Tweener& SetBlendable(bool blendable = true);
  /// Unscaled time keeps the tween moving while the game's time scale is 0.
  Tweener& SetUnscaledTime(bool unscaled = true);
  /// False keeps a completed tween for replaying.
  Tweener& SetAutoKill(bool autoKill);
  Tweener& OnComplete(std::function<void()> fn);
  Tweener& OnUpdate(std::function<void()> fn);

  /// Stops where it is, without completing; the handle then tests inactive.
  void Kill();
  void Pause();
  void Play();
  /// Replays from the start value; a completed tween can only replay when kept (SetAutoKill(false)).
  void Restart(bool includeDelay = true);
  void PlayForward();
  void PlayBackwards();

  /// Ran to its end (false after a kill midway, false for endless loops).
  bool IsComplete() const;
  /// Not killed (a completed auto-killed tween is no longer active).
  bool IsActive() const;
  bool IsPlaying() const;
  /// Seconds of one round.
  float Duration() const;
  float Elapsed() const;

  Tween* get() const { return tween_.get(); }

 private:
  std::shared_ptr<Tween> tween_;
};

}  // namespace tween
