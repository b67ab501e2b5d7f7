/*
 * Fires an event in two passes: bindings, resolved by name to a live component and method at each
 * firing, then code listeners. Nothing resolved is cached, so a target destroyed since the last
 * firing is noticed and skipped with a warning. Both kinds of call go through GuardCall.
 */
#include "platform/engine/PersistentEvent.h"

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/HookGuard.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"

namespace engine {

void PersistentEvent::AddListener(Listener fn) { listeners_.push_back(std::move(fn)); }
void PersistentEvent::RemoveAllListeners() { listeners_.clear(); }

bool PersistentEvent::Fire(const PersistentBinding& b, const BindingArgument* dynamicArgument) {
  Component* target = nullptr;
  if (!b.singletonType.empty()) {
    World::Get().VisitActive([&](GameObject* go) {
      target = go->GetComponentByTypeName(b.singletonType);
      // Returning false ends the visit, so the first active object with the component is used.
      return target == nullptr;
    });
    if (!target) {
      Log::Warning("binding " + b.singletonType + "." + b.method + ": no live " + b.singletonType);
      return false;
    }
  } else {
    GameObject* go = b.target.get();
    if (!go) {
      Log::Warning("binding " + b.component + "." + b.method + ": the target object is gone");
      return false;
    }
    target = go->GetComponentByTypeName(b.component);
    if (!target) {
      Log::Warning("binding " + b.component + "." + b.method + ": '" + go->name() + "' has no " + b.component);
      return false;
    }
  }
  const TypeInfo* owner = nullptr;
  const TypeInfo* type = target->typeInfo();
  const MethodInfo* m = type ? type->FindMethod(b.method, &owner) : nullptr;
  if (!m) {
    Log::Warning("binding: " + target->typeName() + " has no method " + b.method);
    return false;
  }
  // An unset argument takes the event's value, while a constant stored in the binding wins over
  // it. Without an event value, the unset argument itself is passed.
  const BindingArgument& arg =
      (dynamicArgument && std::holds_alternative<std::monostate>(b.argument)) ? *dynamicArgument : b.argument;
  Ref<Component> keep(target);
  GuardCall(target->typeName() + "." + b.method, [&] {
    if (keep) m->call(owner->cast(target), arg);
  });
  // True means the method was found and handed to GuardCall, not that it succeeded.
  return true;
}

void PersistentEvent::Invoke() const {
  // Each loop walks a copy, since a handler may change the list it is called from. Listeners are
  // copied after the bindings ran, so one added by a binding still runs this time, but one added
  // by a listener waits for the next Invoke.
  for (const PersistentBinding& b : std::vector<PersistentBinding>(bindings_)) Fire(b);
  for (const Listener& l : std::vector<Listener>(listeners_)) GuardCall("event listener", l);
}

void PersistentEvent::Invoke(const BindingArgument& dynamicArgument) const {
  for (const PersistentBinding& b : std::vector<PersistentBinding>(bindings_)) Fire(b, &dynamicArgument);
  for (const Listener& l : std::vector<Listener>(listeners_)) GuardCall("event listener", l);
}

}  // namespace engine
