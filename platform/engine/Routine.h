#pragma once
// Routines: C++20 coroutines hosted by a behaviour and resumed by the frame loop.
//
//   engine::Routine Blink(engine::Ref<Image> image) {
//     for (int i = 0; i < 3; ++i) { image->SetEnabled(!image->enabled()); co_await engine::Wait(0.5f); }
//   }
//   StartRoutine("Blink", Blink(image));
//
// Parameters are taken by value; a routine never keeps a reference to a caller's local.
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>

#include "platform/engine/AsyncOperation.h"

namespace engine {

class Behaviour;
struct RoutineEntry;

/// What a suspended routine waits for.
struct WaitState {
  enum class Kind { None, Scaled, Realtime, Frame, Until };
  Kind kind = Kind::None;
  double until = 0;          // Scaled / Realtime deadline
  int64_t earliestFrame = 0;  // never resumed before this frame
  std::function<bool()> predicate;
};

/// The coroutine type of every routine.
class Routine {
 public:
  struct promise_type {
    WaitState wait;
    std::exception_ptr error;
    Behaviour* host = nullptr;
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (handle_) handle_.destroy();
      handle_ = o.handle_;
      o.handle_ = {};
    }
    return *this;
  }
  ~Routine() {
    if (handle_) handle_.destroy();
  }
  /// Gives up ownership of the coroutine frame (to the scheduler).
  Handle Release() {
    Handle h = handle_;
    handle_ = {};
    return h;
  }
  bool valid() const { return bool(handle_); }

  /// Awaiting a routine runs it as a child on the same host; the parent resumes after it ends.
  struct ChildAwaiter;
  ChildAwaiter operator co_await() &&;

 private:
  Handle handle_;
};

struct Routine::ChildAwaiter {
  Routine child;
  std::shared_ptr<RoutineEntry> entry;
  bool await_ready() const noexcept { return false; }
  bool await_suspend(Handle parent);
  void await_resume() const noexcept {}
};
inline Routine::ChildAwaiter Routine::operator co_await() && { return ChildAwaiter{std::move(*this), nullptr}; }

/// A handle to a started routine.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::shared_ptr<RoutineEntry> e) : entry_(std::move(e)) {}
  /// True while the routine has not finished or been stopped.
  bool running() const;
  explicit operator bool() const { return running(); }
  const std::shared_ptr<RoutineEntry>& entry() const { return entry_; }

 private:
  std::shared_ptr<RoutineEntry> entry_;
};

namespace detail {
double ScaledNow();
double RealNow();
int64_t FrameNow();

struct WaitAwaiter {
  WaitState state;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) { h.promise().wait = std::move(state); }
  void await_resume() const noexcept {}
};
}  // namespace detail

/// Waits `seconds` of scaled time; always at least one frame.
inline detail::WaitAwaiter Wait(float seconds) {
  return {WaitState{WaitState::Kind::Scaled, detail::ScaledNow() + seconds, detail::FrameNow() + 1, {}}};
}
/// Waits `seconds` of real (unscaled) time; always at least one frame.
inline detail::WaitAwaiter WaitRealtime(float seconds) {
  return {WaitState{WaitState::Kind::Realtime, detail::RealNow() + seconds, detail::FrameNow() + 1, {}}};
}
/// Resumes on the next frame.
inline detail::WaitAwaiter NextFrame() {
  return {WaitState{WaitState::Kind::Frame, 0, detail::FrameNow() + 1, {}}};
}
/// Resumes on the first later frame on which `predicate` holds.
inline detail::WaitAwaiter WaitUntil(std::function<bool()> predicate) {
  return {WaitState{WaitState::Kind::Until, 0, detail::FrameNow() + 1, std::move(predicate)}};
}
/// Resumes once the operation is done.
template <class Op, class = std::enable_if_t<std::is_base_of_v<AsyncOperation, Op>>>
detail::WaitAwaiter operator co_await(const std::shared_ptr<Op>& op) {
  std::shared_ptr<AsyncOperation> keep = op;
  return {WaitState{WaitState::Kind::Until, 0, detail::FrameNow() + 1, [keep] { return keep->isDone(); }}};
}

}  // namespace engine
