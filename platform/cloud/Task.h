#pragma once
// The result of a cloud call: completes on the main thread as success, failure (with a message)
// or cancellation, and can be awaited from a routine (co_await task) or given a continuation.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/AsyncOperation.h"

namespace cloud {

enum class TaskStatus { Pending, Succeeded, Faulted, Cancelled };

class Task : public engine::AsyncOperation {
 public:
  TaskStatus status() const { return status_; }
  bool isCompleted() const { return isDone(); }
  bool isFaulted() const { return status_ == TaskStatus::Faulted; }
  bool isCanceled() const { return status_ == TaskStatus::Cancelled; }
  bool isCompletedSuccessfully() const { return status_ == TaskStatus::Succeeded; }
  /// Failure text; empty unless faulted.
  const std::string& errorMessage() const { return errorMessage_; }
  /// Failure code of the service (DatabaseErrorCode for database calls); 0 unless faulted.
  int errorCode() const { return errorCode_; }

  /// Runs `fn` once the task is done; at once when it already is.
  void ContinueWith(std::function<void(const Task&)> fn);

  // --- for the services that complete tasks (main thread) ---
  void Succeed();
  void Fail(int code, std::string message);
  void Cancel();

  /// Done once every task is done: faulted when any faulted (with the first fault's message),
  /// else cancelled when any was cancelled, else succeeded.
  static std::shared_ptr<Task> WhenAll(std::vector<std::shared_ptr<Task>> tasks);

 private:
  TaskStatus status_ = TaskStatus::Pending;
  int errorCode_ = 0;
  std::string errorMessage_;
};

/// A task with a value on success.
template <class T>
class ResultTask : public Task {
 public:
  /// The value; default-constructed unless the task succeeded.
  const T& result() const { return result_; }
  void SetResult(T value) { result_ = std::move(value); }
  void ContinueWith(std::function<void(const ResultTask&)> fn) {
    OnCompleted([this, fn = std::move(fn)] { fn(*this); });
  }

 private:
  T result_{};
};

}  // namespace cloud
