#pragma once
// A listener callback that can be removed by the same handler: either (object, method) or a
// callable whose copies share one identity. A handler bound to an engine object that has been
// destroyed is never called.
#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>

#include "platform/engine/Object.h"

namespace cloud {

template <class Args>
class EventHandler {
 public:
  /// A callable; every copy of this handler removes the same registration.
  EventHandler(std::function<void(const Args&)> fn) : fn_(std::move(fn)), id_(NextId()) {}  // NOLINT

  /// `method` on `target`; the same pair given again names the same handler.
  template <class T>
  EventHandler(T* target, void (T::*method)(const Args&)) : target_(target) {
    static_assert(sizeof(method) <= sizeof(method_), "member pointer too large");
    std::memcpy(method_.data(), &method, sizeof(method));
    fn_ = [target, method](const Args& args) { (target->*method)(args); };
    if constexpr (std::is_base_of_v<engine::Object, T>) slot_ = static_cast<const engine::Object*>(target)->slot();
  }

  /// Calls the handler, unless it is bound to an engine object that is gone.
  void operator()(const Args& args) const {
    if (slot_ && !slot_->alive) return;
    if (fn_) fn_(args);
  }
  bool operator==(const EventHandler& o) const { return id_ == o.id_ && target_ == o.target_ && method_ == o.method_; }

 private:
  static uint64_t NextId() {
    static std::atomic<uint64_t> next{1};
    return next++;
  }
  std::function<void(const Args&)> fn_;
  const void* target_ = nullptr;
  std::array<unsigned char, 16> method_{};
  uint64_t id_ = 0;
  std::shared_ptr<engine::ObjectSlot> slot_;
};

}  // namespace cloud
