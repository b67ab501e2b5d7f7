#pragma once
// A multicast callback of the range: listeners kept by owner and called in the order they were
// added. Raising works on a copy, so a listener may add or remove listeners; an exception in one
// listener is logged and the others still run.
#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "platform/engine/HookGuard.h"

template <class... A>
class RangeEvent {
 public:
  using Listener = std::function<void(A...)>;

  /// Adds `fn` under `owner` (the listening object), which Remove takes away again.
  void Add(const void* owner, Listener fn) { listeners_.push_back({owner, std::move(fn)}); }
  void Remove(const void* owner) {
    std::erase_if(listeners_, [owner](const Entry& e) { return e.owner == owner; });
  }
  bool empty() const { return listeners_.empty(); }
  int count() const { return int(listeners_.size()); }
  void Clear() { listeners_.clear(); }
  /// Calls every listener; nothing is done when nobody listens.
  void Invoke(A... args) const {
    if (listeners_.empty()) return;
    auto copy = listeners_;
    for (const Entry& e : copy) engine::GuardCall("range event", [&] { e.fn(args...); });
  }

 private:
  struct Entry {
    const void* owner;
    Listener fn;
  };
  std::vector<Entry> listeners_;
};
