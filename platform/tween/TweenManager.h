#pragma once
// Keeps the running tweens and advances them in the engine's tween phase of each frame.
#include <memory>
#include <vector>

namespace tween {

class Tween;

class TweenManager {
 public:
  static TweenManager& Get();

  /// Starts running `tween` (from this frame's tween phase, or the next one when added during it).
  void Add(std::shared_ptr<Tween> tween);
  /// Advances every tween by the frame's scaled or unscaled delta.
  void Update(float scaledDelta, float unscaledDelta);
  /// Number of tweens still held (running, paused or kept for replay).
  std::size_t count() const { return active_.size() + pending_.size(); }
  /// Drops every tween (engine reset).
  void Clear();

 private:
  TweenManager() = default;
  std::vector<std::shared_ptr<Tween>> active_;
  std::vector<std::shared_ptr<Tween>> pending_;
  bool updating_ = false;
};

}  // namespace tween
