#pragma once
// An event that passes a value (a toggle's new state, a slider's value, an input field's text):
// bindings from the template get the value, then code listeners in the order added.
#include <functional>
#include <type_traits>
#include <vector>

#include "platform/engine/HookGuard.h"
#include "platform/engine/PersistentEvent.h"

namespace engine::ui {

template <class T>
class ValueEvent {
 public:
  using Listener = std::function<void(T)>;
  void AddListener(Listener fn) { listeners_.push_back(std::move(fn)); }
  void RemoveAllListeners() { listeners_.clear(); }
  int listenerCount() const { return static_cast<int>(listeners_.size()); }
  void Invoke(const T& value) const {
    // Bindings get the value when it fits a binding argument (bool, int, float, text).
    if constexpr (std::is_constructible_v<BindingArgument, T>) persistent_.Invoke(BindingArgument(value));
    else persistent_.Invoke();
    // Copied: a listener may add or remove listeners.
    auto listeners = listeners_;
    for (const auto& fn : listeners) GuardCall("event listener", [&] { fn(value); });
  }
  PersistentEvent& persistent() { return persistent_; }
  const PersistentEvent& persistent() const { return persistent_; }

 private:
  PersistentEvent persistent_;
  std::vector<Listener> listeners_;
};

}  // namespace engine::ui
