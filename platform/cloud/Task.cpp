/*
 * Moves a task from pending to one final state, where the first outcome wins and later calls do
 * nothing. Status and error are set before Complete(), so continuations see them.
 */
#include "platform/cloud/Task.h"

namespace cloud {

void Task::ContinueWith(std::function<void(const Task&)> fn) {
  OnCompleted([this, fn = std::move(fn)] { fn(*this); });
}

void Task::Succeed() {
  if (isDone()) return;
  status_ = TaskStatus::Succeeded;
  Complete();
}

void Task::Fail(int code, std::string message) {
  if (isDone()) return;
  status_ = TaskStatus::Faulted;
  errorCode_ = code;
  errorMessage_ = std::move(message);
  Complete();
}

void Task::Cancel() {
  if (isDone()) return;
  status_ = TaskStatus::Cancelled;
  Complete();
}

std::shared_ptr<Task> Task::WhenAll(std::vector<std::shared_ptr<Task>> tasks) {
  auto all = std::make_shared<Task>();
  // With no tasks, no callback would ever bring the count to zero.
  if (tasks.empty()) {
    all->Succeed();
    return all;
  }
  auto left = std::make_shared<std::size_t>(tasks.size());
  auto list = std::make_shared<std::vector<std::shared_ptr<Task>>>(tasks);
  for (auto& t : tasks) {
    // The last task to finish decides, scanning in list order, not finishing order: cancelled,
    // fault 5, fault 7 ends as fault 5.
    t->OnCompleted([all, left, list] {
      if (--*left != 0) return;
      for (auto& x : *list)
        if (x->isFaulted()) return all->Fail(x->errorCode(), x->errorMessage());
      for (auto& x : *list)
        if (x->isCanceled()) return all->Cancel();
      all->Succeed();
    });
  }
  return all;
}

}  // namespace cloud
