#include "platform/cloud/server/EventStream.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>
#include <utility>

namespace cloud::server {

EventStream::EventStream(std::size_t maxQueuedBytes) : maxQueued_(maxQueuedBytes) {
  wake_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
}

EventStream::~EventStream() {
  if (wake_ >= 0) ::close(wake_);
}

void EventStream::Wake() {
  uint64_t one = 1;
  if (wake_ >= 0 && ::write(wake_, &one, sizeof one) < 0) {
    // already signalled past the counter's limit: nothing to add
  }
}

void EventStream::Queue(std::string_view text) {
  if (QueueQuietly(text)) Wake();
}

bool EventStream::QueueQuietly(std::string_view text) {
  std::lock_guard lock(mutex_);
  if (closed_) return false;
  // Text queued before this is not taken yet, so its wake is still pending: one is enough.
  const bool wasEmpty = queued_.empty();
  if (queued_.size() + text.size() > maxQueued_) {
    closed_ = true;  // the reader is too slow: drop it rather than hold the server's memory
    queued_.clear();
    return true;
  }
  queued_.append(text);
  return wasEmpty;
}

void EventStream::Finish(std::string_view text) {
  {
    std::lock_guard lock(mutex_);
    if (closed_) return;
    queued_.append(text);
    closed_ = true;
  }
  Wake();
}

void EventStream::Close() {
  {
    std::lock_guard lock(mutex_);
    closed_ = true;
  }
  Wake();
}

std::string EventStream::Take(bool& closed) {
  uint64_t count;
  if (wake_ >= 0 && ::read(wake_, &count, sizeof count) < 0) {
    // nothing was signalled
  }
  std::lock_guard lock(mutex_);
  closed = closed_;
  return std::exchange(queued_, {});
}

bool EventStream::closed() const {
  std::lock_guard lock(mutex_);
  return closed_;
}

}  // namespace cloud::server
