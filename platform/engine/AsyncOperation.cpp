/*
 * Holds completion callbacks until the operation finishes, then runs them through GuardCall.
 */
#include "platform/engine/AsyncOperation.h"

#include "platform/engine/HookGuard.h"

namespace engine {

void AsyncOperation::OnCompleted(std::function<void()> fn) {
  if (done_) {
    GuardCall("operation completion", fn);
    return;
  }
  callbacks_.push_back(std::move(fn));
}

void AsyncOperation::Complete() {
  if (done_) return;
  // Set before the callbacks run, so a nested Complete returns at once.
  done_ = true;
  auto callbacks = std::move(callbacks_);
  callbacks_.clear();
  for (auto& fn : callbacks) GuardCall("operation completion", fn);
}

}  // namespace engine
