#pragma once
// Work that finishes on a later frame and can be awaited from a routine.
#include <functional>
#include <memory>
#include <vector>

namespace engine {

/// Base of every awaitable operation (web requests, cloud tasks, scene loads).
/// Completion is reported on the main thread.
class AsyncOperation : public std::enable_shared_from_this<AsyncOperation> {
 public:
  virtual ~AsyncOperation() = default;
  bool isDone() const { return done_; }
  /// 0..1; 1 when done.
  float progress() const { return done_ ? 1.f : progress_; }
  void SetProgress(float p) { progress_ = p; }
  /// Runs `fn` once the operation is done (at once if it already is).
  void OnCompleted(std::function<void()> fn);
  /// Main thread: marks the operation done and runs its completion callbacks in order.
  void Complete();

 private:
  bool done_ = false;
  float progress_ = 0;
  std::vector<std::function<void()>> callbacks_;
};

}  // namespace engine
