#pragma once
// The app-wide event bus: event names mapped to the listeners registered under them.
//
//   bus.AddEventListener(EventStringEnum::OnAssetNumChanged, this, &AssetItem::OnAssetChanged);
//   bus.TriggerEvent(EventStringEnum::OnSelectedWeaponChanged, 3, false);
//   bus.RemoveEventListener(EventStringEnum::OnAssetNumChanged, this, &AssetItem::OnAssetChanged);
//
// A name carries one argument shape (the exact list of argument types, at most three); adding,
// removing or raising with another shape throws EventShapeException. A listener that throws is
// logged and the next one runs.
#include <array>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "platform/engine/Object.h"

/// A name used with an argument shape other than the one its listeners have.
class EventShapeException : public std::runtime_error {
 public:
  explicit EventShapeException(const std::string& what) : std::runtime_error(what) {}
};

namespace event_detail {
/// Readable name of an argument type for the shape messages ("int", "string", "Profile").
std::string TypeName(const std::type_info& type);
/// A raise's argument as listeners take it: decayed, text literals as std::string.
template <class T>
struct ArgOf {
  using type = std::conditional_t<std::is_same_v<std::decay_t<T>, const char*> || std::is_same_v<std::decay_t<T>, char*>,
                                  std::string, std::decay_t<T>>;
};
template <class... Args>
struct Shape {
  static std::type_index id() { return typeid(Shape); }
  static std::string name() {
    std::string s = "Callback";
    if constexpr (sizeof...(Args) > 0) {
      std::string parts;
      ((parts += (parts.empty() ? "" : ", ") + TypeName(typeid(Args))), ...);
      s += "<" + parts + ">";
    }
    return s;
  }
};
}  // namespace event_detail

/// What the bus keeps of a listener: its shape and its identity.
class EventListenerBase {
 public:
  virtual ~EventListenerBase() = default;
  virtual std::type_index shape() const = 0;
  virtual std::string shapeName() const = 0;
  /// Same object and method (or the same key for a callable).
  virtual bool Same(const EventListenerBase& other) const = 0;
};

/// A listener of shape Args...: a method bound to its object, or a callable named by a key.
/// Two listeners made from the same object and method are the same listener, so a window can
/// remove in OnDisable what it added in OnEnable without keeping the listener around.
template <class... Args>
class Listener : public EventListenerBase {
  static_assert(sizeof...(Args) <= 3, "events carry at most three arguments");
  static_assert((std::is_same_v<Args, std::decay_t<Args>> && ...), "shape types are plain value types");

 public:
  template <class T, class... P>
    requires(sizeof...(P) == sizeof...(Args) && (std::is_same_v<std::decay_t<P>, Args> && ...))
  Listener(T* target, void (T::*method)(P...)) : target_(target), targetType_(typeid(T)) {
    Bind(target, method);
    fn_ = [target, method](const Args&... args) { (target->*method)(args...); };
  }
  template <class T, class... P>
    requires(sizeof...(P) == sizeof...(Args) && (std::is_same_v<std::decay_t<P>, Args> && ...))
  Listener(T* target, void (T::*method)(P...) const) : target_(target), targetType_(typeid(T)) {
    Bind(target, method);
    fn_ = [target, method](const Args&... args) { (target->*method)(args...); };
  }
  /// A free function or lambda; every listener made with the same `key` is the same listener.
  Listener(const void* key, std::function<void(const Args&...)> fn) : fn_(std::move(fn)), target_(key) {}

  /// Calls the listener. One bound to an engine object that has been destroyed throws
  /// engine::MissingObject rather than touching freed memory.
  void Invoke(const Args&... args) const {
    if (slot_ && !slot_->alive) throw engine::MissingObject("event listener's object has been destroyed");
    fn_(args...);
  }

  std::type_index shape() const override { return event_detail::Shape<Args...>::id(); }
  std::string shapeName() const override { return event_detail::Shape<Args...>::name(); }
  bool Same(const EventListenerBase& other) const override {
    auto* o = dynamic_cast<const Listener*>(&other);
    return o && o->target_ == target_ && o->targetType_ == targetType_ && o->method_ == method_;
  }

 private:
  template <class T, class M>
  void Bind(T* target, M method) {
    static_assert(sizeof(M) <= sizeof(method_), "member pointer too large");
    std::memcpy(method_.data(), &method, sizeof(M));
    if constexpr (std::is_base_of_v<engine::Object, T>) slot_ = static_cast<const engine::Object*>(target)->slot();
  }

  std::function<void(const Args&...)> fn_;
  const void* target_ = nullptr;
  std::type_index targetType_ = typeid(void);
  std::array<unsigned char, 16> method_{};
  std::shared_ptr<engine::ObjectSlot> slot_;
};

class EventManager {
 public:
  using ListenerList = std::vector<std::shared_ptr<const EventListenerBase>>;

  /// Registers `listener` under `eventCode` (twice when added twice).
  template <class... Args>
  void AddEventListener(const std::string& eventCode, const Listener<Args...>& listener) {
    Add(eventCode, std::make_shared<Listener<Args...>>(listener));
  }
  template <class T, class... P>
  void AddEventListener(const std::string& eventCode, T* target, void (T::*method)(P...)) {
    AddEventListener(eventCode, Listener<std::decay_t<P>...>(target, method));
  }
  /// Takes out the last registration of `listener`; nothing when it is not registered.
  template <class... Args>
  void RemoveEventListener(const std::string& eventCode, const Listener<Args...>& listener) {
    Remove(eventCode, listener);
  }
  template <class T, class... P>
  void RemoveEventListener(const std::string& eventCode, T* target, void (T::*method)(P...)) {
    RemoveEventListener(eventCode, Listener<std::decay_t<P>...>(target, method));
  }

  /// Calls every listener of `eventCode` in registration order with `args`. The list is taken
  /// before the first call, so changes made by a listener count from the next raise.
  template <class... A>
  void TriggerEvent(const std::string& eventCode, A&&... args) {
    using L = Listener<typename event_detail::ArgOf<A>::type...>;
    ListenerList listeners = Take(eventCode, event_detail::Shape<typename event_detail::ArgOf<A>::type...>::id(), [&] {
      return MismatchMessage(eventCode, {event_detail::TypeName(typeid(typename event_detail::ArgOf<A>::type))...});
    });
    const std::tuple<typename event_detail::ArgOf<A>::type...> values(std::forward<A>(args)...);
    for (const auto& listener : listeners) {
      Call(eventCode, [&] { std::apply([&](const auto&... v) { static_cast<const L&>(*listener).Invoke(v...); }, values); });
    }
  }

  /// Whether the name was ever used for a listener (also when none is left).
  bool IsContainsEvent(const std::string& eventCode) const { return eventDict.count(eventCode) > 0; }
  /// Listeners now registered under the name.
  std::size_t ListenerCount(const std::string& eventCode) const;
  const std::map<std::string, ListenerList>& EventDict() const { return eventDict; }

 private:
  void Add(const std::string& eventCode, std::shared_ptr<const EventListenerBase> listener);
  void Remove(const std::string& eventCode, const EventListenerBase& listener);
  ListenerList Take(const std::string& eventCode, std::type_index shape, const std::function<std::string()>& message) const;
  std::string MismatchMessage(const std::string& eventCode, const std::vector<std::string>& given) const;
  static void Call(const std::string& eventCode, const std::function<void()>& call);

  std::map<std::string, ListenerList> eventDict;
};
