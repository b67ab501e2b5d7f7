#include "platform/engine/Component.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/World.h"

namespace engine {

Component::Component() = default;
Component::~Component() = default;

Transform* Component::transform() const { return gameObject_ ? gameObject_->transform() : nullptr; }
const std::string& Component::tag() const {
  static const std::string none;
  return gameObject_ ? gameObject_->tag() : none;
}
bool Component::CompareTag(const std::string& tag) const { return gameObject_ && gameObject_->CompareTag(tag); }

void Component::SetEnabled(bool on) {
  if (!canBeDisabled() || enabled_ == on) return;
  enabled_ = on;
  if (gameObject_) World::Get().OnEnabledChanged(this);
}

bool Component::isActiveAndEnabled() const { return enabled_ && gameObject_ && gameObject_->activeInHierarchy(); }

const TypeInfo* Component::typeInfo() const {
  if (!type_) const_cast<Component*>(this)->type_ = TypeRegistry::Get().FindFor(*this);
  return type_;
}
std::string Component::typeName() const {
  const TypeInfo* t = typeInfo();
  return t ? t->name : std::string(typeid(*this).name());
}

}  // namespace engine
