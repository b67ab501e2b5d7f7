/*
 * Tallies events raised on the shared dispatcher by name, and for those with an int and a bool
 * also keeps the arguments in order. The callbacks hold a pointer to the counter, so it must
 * outlive any raise of the events it listens to.
 */
#pragma once
// Counts raises of bus events and keeps their (id, flag) arguments.
#include <deque>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/events/EventDispatcher.h"

class EventCounter {
 public:
  void Listen(const std::string& name) {
    EventDispatcher::GetInstance().eventManagerInstance->AddEventListener(
        name, Listener<>(Key(), [this, name] { ++counts_[name]; }));
  }
  void ListenIdFlag(const std::string& name) {
    EventDispatcher::GetInstance().eventManagerInstance->AddEventListener(
        name, Listener<int, bool>(Key(), [this, name](const int& id, const bool& flag) {
          ++counts_[name];
          args_[name].push_back({id, flag});
        }));
  }
  int count(const std::string& name) const {
    auto it = counts_.find(name);
    return it == counts_.end() ? 0 : it->second;
  }
  std::vector<std::pair<int, bool>> args(const std::string& name) const {
    auto it = args_.find(name);
    return it == args_.end() ? std::vector<std::pair<int, bool>>{} : it->second;
  }
  // Resets the tallies; the registrations stay and go on counting.
  void Clear() {
    counts_.clear();
    args_.clear();
  }

 private:
  // Each registration gets an identity of its own.
  const void* Key() { return &keys_.emplace_back(0); }
  // A deque keeps its elements in place as it grows, so earlier keys stay valid and distinct.
  std::deque<int> keys_;
  std::map<std::string, int> counts_;
  std::map<std::string, std::vector<std::pair<int, bool>>> args_;
};
