/*
 * Connects a component to its game object, the World and the type registry. Name, tag and
 * transform are read through the owning object, with fallbacks while there is none; enabling
 * reports to the World, and type information is looked up on demand.
 */
#include "platform/engine/Component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/World.h"

namespace engine {

Component::Component() = default;
Component::~Component() = default;

const std::string& Component::name() const { return gameObject_ ? gameObject_->name() : Object::name(); }
void Component::SetName(std::string name) {
  // Renaming an attached component renames the whole object, and so its sibling components.
  if (gameObject_) gameObject_->SetName(std::move(name));
  else Object::SetName(std::move(name));
}

Transform* Component::transform() const { return gameObject_ ? gameObject_->transform() : nullptr; }
const std::string& Component::tag() const {
  static const std::string none;
  return gameObject_ ? gameObject_->tag() : none;
}
bool Component::CompareTag(const std::string& tag) const { return gameObject_ && gameObject_->CompareTag(tag); }

void Component::SetEnabled(bool on) {
  if (!canBeDisabled() || enabled_ == on) return;
  // Changed before the World is told, so isActiveAndEnabled already gives the new answer during
  // that call.
  enabled_ = on;
  if (gameObject_) World::Get().OnEnabledChanged(this);
}

bool Component::isActiveAndEnabled() const { return enabled_ && gameObject_ && gameObject_->activeInHierarchy(); }

const TypeInfo* Component::typeInfo() const {
  // Only a successful lookup is cached; a null result is looked up again on the next call.
  if (!type_) const_cast<Component*>(this)->type_ = TypeRegistry::Get().FindFor(*this);
  return type_;
}
std::string Component::typeName() const {
  const TypeInfo* t = typeInfo();
  if (t) return t->name;
  // Not registered: the readable C++ name, for messages.
  int status = 0;
  // __cxa_demangle returns a malloc'd buffer, hence std::free as the deleter.
  std::unique_ptr<char, void (*)(void*)> readable(abi::__cxa_demangle(typeid(*this).name(), nullptr, nullptr, &status),
                                                  std::free);
  return status == 0 && readable ? std::string(readable.get()) : std::string(typeid(*this).name());
}

}  // namespace engine
