/*
 * Passes work from other threads to the one that calls Drain, through a queue under one mutex.
 * Post wakes a thread sleeping in Wait; Wait runs nothing itself, so Drain must follow.
 */
#include "platform/engine/MainThread.h"

#include <condition_variable>
#include <deque>
#include <mutex>

#include "platform/engine/HookGuard.h"

namespace engine {
namespace {
std::mutex& QueueMutex() {
  static std::mutex m;
  return m;
}
std::deque<std::function<void()>>& Queue() {
  static std::deque<std::function<void()>> q;
  return q;
}
std::condition_variable& Posted() {
  static std::condition_variable c;
  return c;
}
}  // namespace

void MainThread::Post(std::function<void()> work) {
  {
    std::lock_guard lock(QueueMutex());
    Queue().push_back(std::move(work));
  }
  Posted().notify_one();
}

bool MainThread::Wait(std::chrono::microseconds limit) {
  std::unique_lock lock(QueueMutex());
  // The condition also covers work posted before the wait and spurious wake-ups.
  return Posted().wait_for(lock, limit, [] { return !Queue().empty(); });
}

void MainThread::Drain() {
  std::deque<std::function<void()>> batch;
  {
    std::lock_guard lock(QueueMutex());
    // Taking the whole batch lets work run unlocked and post more, which waits for the next Drain.
    batch.swap(Queue());
  }
  for (auto& work : batch) GuardCall("main-thread completion", work);
}

std::size_t MainThread::Pending() {
  std::lock_guard lock(QueueMutex());
  return Queue().size();
}

void MainThread::Clear() {
  std::lock_guard lock(QueueMutex());
  Queue().clear();
}

}  // namespace engine
