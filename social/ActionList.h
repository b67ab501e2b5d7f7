#pragma once
// An ordered list of subscribers of one result record: adding appends, removing takes out the last
// equal entry, raising calls the entries in the order they were added (on a copy, so a subscriber
// may add or remove while it runs). A subscriber that throws is logged and the next one runs.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/cloud/EventHandler.h"
#include "platform/engine/HookGuard.h"

template <class Record>
class ActionList {
 public:
  using Handler = cloud::EventHandler<Record>;

  /// Appends a handler; returns it, so the caller can remove the same entry later.
  Handler Add(std::function<void(const Record&)> fn) {
    Handler h(std::move(fn));
    handlers_.push_back(h);
    return h;
  }
  Handler Add(const Handler& handler) {
    handlers_.push_back(handler);
    return handler;
  }
  void Remove(const Handler& handler) {
    auto it = std::find(handlers_.rbegin(), handlers_.rend(), handler);
    if (it != handlers_.rend()) handlers_.erase(std::next(it).base());
  }
  void Raise(const Record& record, const char* what) const {
    auto copy = handlers_;
    for (const auto& h : copy) engine::GuardCall(what, [&] { h(record); });
  }
  void Clear() { handlers_.clear(); }
  std::size_t size() const { return handlers_.size(); }

 private:
  std::vector<Handler> handlers_;
};
