/*
 * Runs delayed calls and coroutines for behaviours. AddInvoke queues a call and Start takes over a
 * coroutine frame and runs it at once up to its first wait; from then on RunTimers, once a frame,
 * makes the due calls and resumes the routines whose wait is over. Stopping and cancelling may
 * happen from inside a callback or a routine, so entries are first only marked, and RunTimers
 * removes them from the lists at the end of each stage. A frame is destroyed only while it is not
 * executing.
 */
#include "platform/engine/Scheduler.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/HookGuard.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

namespace engine {

namespace detail {
double ScaledNow() { return Time::time(); }
double RealNow() { return Time::realtimeSinceStartup(); }
int64_t FrameNow() { return Time::frameCount(); }
}  // namespace detail

RoutineEntry::~RoutineEntry() {
  // A frame that is executing must not be destroyed from within.
  if (handle && !running) handle.destroy();
}

bool RoutineHandle::running() const { return entry_ && !entry_->finished && !entry_->stopped; }

bool Routine::ChildAwaiter::await_suspend(Handle parent) {
  Behaviour* host = parent.promise().host;
  // Start runs the child up to its first wait. If it ended there, or could not start, returning
  // false lets the parent carry on without suspending.
  entry = Scheduler::Get().Start(host, std::string(), std::move(child));
  if (!entry || entry->finished || entry->stopped) return false;
  // The parent's entry remembers the child, so stopping the parent stops the whole chain.
  for (auto& e : Scheduler::Get().routines_)
    if (e->handle == parent) e->child = entry;
  std::weak_ptr<RoutineEntry> weak = entry;
  // The earliest frame is the current one, so no extra delay is added. The child stands after its
  // parent in routines_, so an end reached in one RunTimers pass is noticed by the parent in the
  // next. A child that failed or was stopped also counts as ended.
  parent.promise().wait = WaitState{WaitState::Kind::Until, 0, detail::FrameNow(), [weak] {
                                      auto e = weak.lock();
                                      return !e || e->finished || e->stopped;
                                    }};
  return true;
}

namespace {
// The seconds a float stands for as written (0.1f is 0.1, not 0.100000001), so that due times
// built from it meet frame times built from decimal frame lengths.
double Seconds(float f) {
  char buf[32];
  // Without a format, to_chars writes the shortest text that reads back as the same float; one
  // byte is left for the terminator.
  auto r = std::to_chars(buf, buf + sizeof buf - 1, f);
  *r.ptr = '\0';
  return std::strtod(buf, nullptr);
}
}  // namespace

// Never destroyed: objects may still be going away while the program's statics are.
Scheduler& Scheduler::Get() {
  static Scheduler* instance = new Scheduler();
  return *instance;
}

void Scheduler::AddInvoke(Behaviour* owner, std::string name, float delay, float period, std::function<void()> fn) {
  // A negative delay counts as zero.
  const double due = Time::time() + Seconds(std::max(0.f, delay));
  auto e = std::make_shared<InvokeEntry>();
  e->owner = owner;
  e->ownerRaw = owner;
  e->name = std::move(name);
  e->due = due;
  e->start = due;
  // A zero period is raised to 0.0001, because the catch-up loop in RunTimers needs the due time
  // to move forward. Any negative period becomes -1, meaning once.
  e->period = period < 0 ? -1.0 : std::max(Seconds(period), 0.0001);
  e->fn = std::move(fn);
  e->seq = seq_++;
  invokes_.push_back(std::move(e));
}

void Scheduler::CancelInvoke(const Behaviour* owner, std::string_view name, bool all) {
  // Only marks the entries, as a callback may cancel while RunTimers is working through them. The
  // raw pointer still matches when the Ref no longer resolves.
  for (auto& e : invokes_)
    if (e->ownerRaw == owner && (all || e->name == name)) e->cancelled = true;
}

bool Scheduler::IsInvoking(const Behaviour* owner, std::string_view name, bool any) const {
  for (auto& e : invokes_)
    if (!e->cancelled && e->ownerRaw == owner && e->owner && (any || e->name == name)) return true;
  return false;
}

std::shared_ptr<RoutineEntry> Scheduler::Start(Behaviour* host, std::string name, Routine routine) {
  // On the early returns the Routine parameter still owns the frame and destroys it.
  if (!routine.valid()) return nullptr;
  if (!host || !host->gameObject() || !host->gameObject()->activeInHierarchy()) {
    Log::Warning("routine '" + name + "' not started: its host object is inactive");
    return nullptr;
  }
  auto e = std::make_shared<RoutineEntry>();
  e->host = host;
  e->hostRaw = host;
  e->name = std::move(name);
  e->handle = routine.Release();
  e->handle.promise().host = host;
  // Listed before the first resume, so that a child awaited straight away can find its parent's
  // entry and a stop by host reaches it.
  routines_.push_back(e);
  Resume(e);
  return e;
}

void Scheduler::Finish(RoutineEntry& e) {
  // A routine that stops itself is still running here, so its frame is left alone; Resume calls
  // Finish again once control is back.
  if (e.handle && !e.running) {
    e.handle.destroy();
    e.handle = {};
  }
  if (e.child && !e.child->finished) Stop(e.child);
}

void Scheduler::Stop(const std::shared_ptr<RoutineEntry>& e) {
  if (!e || e->finished || e->stopped) return;
  // Set before Finish, so that a repeated Stop on the same entry returns early.
  e->stopped = true;
  Finish(*e);
}

void Scheduler::Stop(const Behaviour* host, std::string_view name, bool all) {
  // Destroying a frame runs the destructors of its locals, which may change routines_, hence the
  // copy.
  auto snapshot = routines_;
  for (auto& e : snapshot)
    if (e->hostRaw == host && (all || e->name == name)) Stop(e);
}

int Scheduler::RunningCount(const Behaviour* host) const {
  int n = 0;
  for (auto& e : routines_)
    if (e->hostRaw == host && !e->finished && !e->stopped) ++n;
  return n;
}

void Scheduler::Forget(const Behaviour* host) {
  Stop(host, {}, true);
  CancelInvoke(host, {}, true);
}

bool Scheduler::Ready(const RoutineEntry& e) const {
  const WaitState& w = e.handle.promise().wait;
  int64_t frame = Time::frameCount();
  switch (w.kind) {
    case WaitState::Kind::None: return true;
    case WaitState::Kind::Frame: return frame >= w.earliestFrame;
    // The small tolerance absorbs rounding in sums of frame times: a wait until 0.5 is over at
    // 0.4999999999.
    case WaitState::Kind::Scaled: return frame >= w.earliestFrame && Time::time() + 1e-9 >= w.until;
    case WaitState::Kind::Realtime: return frame >= w.earliestFrame && Time::realtimeSinceStartup() + 1e-9 >= w.until;
    case WaitState::Kind::Until: {
      if (frame < w.earliestFrame) return false;
      // Starts false, so a condition that never gets to answer keeps the routine waiting. An empty
      // predicate counts as met.
      bool ok = false;
      GuardCall("routine wait condition", [&] { ok = !w.predicate || w.predicate(); });
      return ok;
    }
  }
  return true;
}

void Scheduler::Resume(const std::shared_ptr<RoutineEntry>& e) {
  auto& promise = e->handle.promise();
  // The old wait is cleared first; the next co_await writes a new one during resume, and a routine
  // left without one is ready on the next pass.
  promise.wait = WaitState{};
  e->running = true;
  e->handle.resume();
  e->running = false;
  if (e->handle.done()) {
    if (promise.error) {
      // The exception ends this routine and is logged here; a parent awaiting it is not told and
      // continues.
      try {
        std::rethrow_exception(promise.error);
      } catch (...) {
        LogCurrentException("routine '" + e->name + "'");
      }
    }
    e->finished = true;
    Finish(*e);
  } else if (e->stopped) {
    Finish(*e);
  }
}

void Scheduler::RunTimers() {
  double now = Time::time();
  // Invokes, earliest first; a repeating one catches up one call per elapsed period.
  for (int guard = 0; guard < 100000; ++guard) {
    // Searched afresh for each call, so invokes added or cancelled by a callback count at once.
    // Equal due times go in order of creation. With start 1.0, period 0.25 and now 1.6, calls are
    // made for 1.0, 1.25 and 1.5, and 1.75 stays pending. After 100000 calls the rest waits for
    // the next frame.
    std::shared_ptr<InvokeEntry> best;
    for (auto& e : invokes_) {
      if (e->cancelled || !e->owner || e->due > now + 1e-9) continue;
      if (!best || e->due < best->due || (e->due == best->due && e->seq < best->seq)) best = e;
    }
    if (!best) break;
    // Due times are start + k * period in double, so float rounding never drops a call.
    if (best->period < 0) best->cancelled = true;
    else best->due = best->start + double(++best->calls) * best->period;
    auto fn = best->fn;
    GuardCall("invoke '" + best->name + "'", fn);
  }
  invokes_.erase(std::remove_if(invokes_.begin(), invokes_.end(),
                                [](auto& e) { return e->cancelled || !e->owner; }),
                 invokes_.end());

  // Routines started during this pass are not in the copy; they have already run up to their first
  // wait.
  auto snapshot = routines_;
  for (auto& e : snapshot) {
    // An earlier routine in the same pass may have stopped this one.
    if (e->finished || e->stopped) continue;
    if (!e->host) {
      Stop(e);
      continue;
    }
    if (Ready(*e)) Resume(e);
  }
  routines_.erase(std::remove_if(routines_.begin(), routines_.end(),
                                 [](auto& e) { return (e->finished || e->stopped) && !e->running; }),
                  routines_.end());
}

void Scheduler::Clear() {
  for (auto& e : routines_) {
    // Marked even while running, so that Resume destroys the frame when the routine next gives up
    // control.
    e->stopped = true;
    Finish(*e);
  }
  routines_.clear();
  invokes_.clear();
}

}  // namespace engine
