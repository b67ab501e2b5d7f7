#pragma once
// Calls a client holds while it is offline, made in order once it is back.
#include <deque>
#include <functional>

namespace cloud {

class Outbox {
 public:
  void Hold(std::function<void()> work) { waiting_.push_back(std::move(work)); }
  /// Makes what waited, in order; once `connected` turns false again, the rest waits on.
  void Release(const bool& connected) {
    auto waiting = std::move(waiting_);
    waiting_.clear();
    for (auto& work : waiting) {
      if (!connected) {
        waiting_.push_back(std::move(work));
        continue;
      }
      work();
    }
  }
  bool empty() const { return waiting_.empty(); }

 private:
  std::deque<std::function<void()>> waiting_;
};

}  // namespace cloud
