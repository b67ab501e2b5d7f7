#pragma once
// The cloud services' start-up check: answers once whether they can be used.
#include <functional>
#include <memory>

#include "platform/cloud/FaultPlan.h"
#include "platform/cloud/Task.h"

namespace cloud {

enum class DependencyStatus { Available, UnavailableMissing, UnavailableOther };
enum class AppOperation { CheckDependencies };

class App {
 public:
  /// Checks (and would fix) what the services need; answers on the main thread.
  static std::shared_ptr<ResultTask<DependencyStatus>> CheckAndFixDependenciesAsync();
  /// True once a check has answered.
  static bool checked();
  /// The last answer (UnavailableOther before any).
  static DependencyStatus status();
  /// Calls `listener` once with the answer of the first check. A listener added after that
  /// answer is never called: callers test checked() first.
  static void AddInitListener(std::function<void(DependencyStatus)> listener);

  // --- tests ---
  /// What the check answers (Available by default). A Hang fault gives no answer.
  static void SetOutcome(DependencyStatus status);
  static FaultPlan<AppOperation>& faults();
  static void Reset();
};

}  // namespace cloud
