#pragma once
// Completions from worker threads (web, cloud, store, ads) reach the game through here.
#include <chrono>
#include <functional>

namespace engine {

/// A queue of work for the main thread, drained at the start of every frame in posting order.
class MainThread {
 public:
  /// Thread-safe. `work` runs on the main thread during the next frame's first step.
  static void Post(std::function<void()> work);
  /// Runs everything posted so far (and what that posts in turn, next time). Main thread only.
  static void Drain();
  /// Number of items waiting.
  static std::size_t Pending();
  /// Blocks until something is posted or `limit` passes (a loop with nothing to draw, such as a
  /// headless device, sleeps here instead of polling). True when something is waiting.
  static bool Wait(std::chrono::microseconds limit);
  /// Drops everything waiting (engine shutdown).
  static void Clear();
};

}  // namespace engine
