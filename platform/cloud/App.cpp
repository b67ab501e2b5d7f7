/*
 * Answers the start-up check from one process-wide state. The call takes its fault and picks the
 * answer at once, then posts a job that records the answer, ends the task and, the first time,
 * calls the waiting init listeners. Until the first such job runs, checked() is false and status()
 * gives UnavailableOther.
 */
#include "platform/cloud/App.h"

#include <vector>

#include "platform/engine/HookGuard.h"
#include "platform/engine/MainThread.h"

namespace cloud {
namespace {
struct State {
  DependencyStatus outcome = DependencyStatus::Available;
  DependencyStatus last = DependencyStatus::UnavailableOther;
  bool checked = false;
  std::vector<std::function<void(DependencyStatus)>> listeners;
  FaultPlan<AppOperation> faults;
};
State& S() {
  static State s;
  return s;
}
}  // namespace

std::shared_ptr<ResultTask<DependencyStatus>> App::CheckAndFixDependenciesAsync() {
  auto task = std::make_shared<ResultTask<DependencyStatus>>();
  Fault f = S().faults.Take(AppOperation::CheckDependencies);
  // A hung check posts nothing, so its task never ends and the init listeners keep waiting for a
  // later check.
  if (f.kind == Fault::Kind::Hang) return task;
  DependencyStatus answer = f.kind == Fault::Kind::None ? S().outcome : DependencyStatus::UnavailableOther;
  engine::MainThread::Post([task, answer, f] {
    bool first = !S().checked;
    S().checked = true;
    S().last = answer;
    task->SetResult(answer);
    if (f.kind == Fault::Kind::Fail || f.kind == Fault::Kind::Offline)
      task->Fail(1, f.message.empty() ? "The dependency check failed." : f.message);
    else if (f.kind == Fault::Kind::Cancel)
      task->Cancel();
    else
      task->Succeed();
    if (first) {
      // The list is moved out before the calls, so a listener that calls Reset cannot destroy the
      // list being walked.
      auto listeners = std::move(S().listeners);
      S().listeners.clear();
      for (auto& l : listeners) engine::GuardCall("cloud init listener", [&] { l(answer); });
    }
  });
  return task;
}

bool App::checked() { return S().checked; }
DependencyStatus App::status() { return S().last; }

void App::AddInitListener(std::function<void(DependencyStatus)> listener) {
  if (S().checked) return;
  S().listeners.push_back(std::move(listener));
}

void App::SetOutcome(DependencyStatus status) { S().outcome = status; }
FaultPlan<AppOperation>& App::faults() { return S().faults; }
void App::Reset() { S() = State{}; }

}  // namespace cloud
