#pragma once
// An event whose listeners come partly from a resource file (bindings) and partly from code.
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/TypeRegistry.h"

namespace engine {

class GameObject;

/// One call bound in a file: a method of a component on a target object, with a constant argument.
/// A binding may instead name a persistent singleton type, found when the binding fires.
struct PersistentBinding {
  Ref<GameObject> target;
  std::string singletonType;  // e.g. "LoadingOnces"; used when set
  std::string component;
  std::string method;
  BindingArgument argument;
};

class PersistentEvent {
 public:
  using Listener = std::function<void()>;
  /// Code listeners run after the bindings, in the order added.
  void AddListener(Listener fn);
  void RemoveAllListeners();
  /// Runs every binding, then every listener; each failure is logged and the rest go on.
  void Invoke() const;
  /// Runs bindings whose argument is unset with `dynamicArgument` (events that pass a value).
  void Invoke(const BindingArgument& dynamicArgument) const;
  std::vector<PersistentBinding>& bindings() { return bindings_; }
  const std::vector<PersistentBinding>& bindings() const { return bindings_; }
  int listenerCount() const { return int(listeners_.size()); }
  int GetPersistentEventCount() const { return int(bindings_.size()); }

  /// Calls one binding; false (and a warning) when its target, component or method is missing.
  static bool Fire(const PersistentBinding& binding, const BindingArgument* dynamicArgument = nullptr);

 private:
  std::vector<PersistentBinding> bindings_;
  std::vector<Listener> listeners_;
};

}  // namespace engine
