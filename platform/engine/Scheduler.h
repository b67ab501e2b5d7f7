#pragma once
// Invokes and routines of every behaviour, run at the timers step of the frame.
#include <coroutine>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace engine {

class Behaviour;

/// One started routine.
struct RoutineEntry {
  Ref<Behaviour> host;
  Behaviour* hostRaw = nullptr;
  std::string name;
  Routine::Handle handle;
  bool running = false;  // inside resume right now
  bool finished = false;
  bool stopped = false;
  std::shared_ptr<RoutineEntry> child;  // a routine this one awaits
  ~RoutineEntry();
};

class Scheduler {
 public:
  static Scheduler& Get();

  /// Calls `fn` `delay` seconds of scaled time from now, then every `period` seconds (once when < 0).
  void AddInvoke(Behaviour* owner, std::string name, float delay, float period, std::function<void()> fn);
  void CancelInvoke(const Behaviour* owner, std::string_view name, bool all);
  bool IsInvoking(const Behaviour* owner, std::string_view name, bool any) const;

  std::shared_ptr<RoutineEntry> Start(Behaviour* host, std::string name, Routine routine);
  void Stop(const Behaviour* host, std::string_view name, bool all);
  void Stop(const std::shared_ptr<RoutineEntry>& entry);
  int RunningCount(const Behaviour* host) const;
  /// Drops everything owned by a behaviour that is going away.
  void Forget(const Behaviour* host);

  /// Step 5 of the frame: invokes due on scaled time, then routines whose wait is over.
  void RunTimers();
  void Clear();

 private:
  void Resume(const std::shared_ptr<RoutineEntry>& e);
  bool Ready(const RoutineEntry& e) const;
  void Finish(RoutineEntry& e);

  struct InvokeEntry {
    Ref<Behaviour> owner;
    const Behaviour* ownerRaw;
    std::string name;
    double due;     // start + calls * period
    double start;
    double period;  // < 0: once
    int64_t calls = 0;
    std::function<void()> fn;
    int64_t seq;
    bool cancelled = false;
  };
  std::vector<std::shared_ptr<InvokeEntry>> invokes_;
  std::vector<std::shared_ptr<RoutineEntry>> routines_;
  int64_t seq_ = 0;
  friend struct Routine::ChildAwaiter;
};

}  // namespace engine
