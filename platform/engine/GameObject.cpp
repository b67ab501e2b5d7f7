/*
 * Manages a node's own flags and component list, and hands whatever concerns the whole scene to
 * World: creating objects, reacting to activity changes and added components, and walking the
 * active objects. A change is stored in the node first and World is told afterwards, so code that
 * World runs in response sees the new state. The static lookups share one pattern: a visitor
 * passed to World::VisitActive returns true to go on and false to stop.
 */
#include "platform/engine/GameObject.h"

#include "platform/engine/Transform.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/World.h"

namespace engine {

GameObject::GameObject() = default;
// Components go in reverse order of adding, so the transform, which is first in the list, outlives
// the others.
GameObject::~GameObject() {
  // Components die before the object so that their handles go dead together.
  while (!components_.empty()) components_.pop_back();
}

GameObject* GameObject::Create(std::string name) {
  World& w = World::Get();
  return w.CreateObject(std::move(name), "", w.activeScene());
}
GameObject* GameObject::Create(std::string name, std::string_view transformType) {
  World& w = World::Get();
  return w.CreateObject(std::move(name), transformType, w.activeScene());
}

// A layer outside 0..31 is ignored and the old one stays: SetLayer(32) on layer 5 leaves 5.
void GameObject::SetLayer(int layer) {
  if (layer >= 0 && layer <= 31) layer_ = layer;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  // A template object belongs to no scene, so only its flag changes and World is not told.
  if (isAsset()) return;
  // The effective state needs both the own flag and an active parent. SetActive(true) under an
  // inactive parent therefore passes false to World.
  bool parentActive = !transform_->parent() || transform_->parent()->gameObject()->activeInHierarchy_;
  World::Get().OnActiveChanged(this, active && parentActive);
}

Component* GameObject::AddComponent(std::string_view typeName) {
  const TypeInfo* t = TypeRegistry::Get().Find(typeName);
  // A type registered without a factory gives nullptr, just like an unknown name.
  if (!t || !t->create) return nullptr;
  return AddComponentObject(t->create());
}

Component* GameObject::AddComponentObject(std::unique_ptr<Component> component) {
  Component* raw = component.get();
  // Owner and list entry must be in place before OnComponentAdded, because Awake and OnEnable may
  // run inside that call and look up the object or its components.
  raw->gameObject_ = this;
  components_.push_back(std::move(component));
  World::Get().OnComponentAdded(raw);
  return raw;
}

Component* GameObject::GetComponentByTypeName(std::string_view typeName) const {
  for (auto& c : components_) {
    if (!ComponentUsable(c.get())) continue;
    const TypeInfo* t = c->typeInfo();
    if (t && t->IsA(typeName)) return c.get();
  }
  return nullptr;
}

// A component marked for destruction can still be in the list; lookups use this test to pass over
// it.
bool GameObject::ComponentUsable(const Component* c) { return !c->destroying_; }
std::size_t GameObject::ChildCount() const { return transform_->children().size(); }
GameObject* GameObject::ChildObject(std::size_t i) const { return transform_->children()[i]->gameObject(); }
GameObject* GameObject::ParentObject() const {
  return transform_->parent() ? transform_->parent()->gameObject() : nullptr;
}

GameObject* GameObject::Find(std::string_view nameOrPath) {
  GameObject* found = nullptr;
  if (nameOrPath.find('/') != std::string_view::npos) {
    std::string_view path = nameOrPath;
    // "/A/B/C" and "A/B/C" both give root name "A" and rest "B/C". "/A" leaves no rest, so the
    // root itself is the match.
    if (path.front() == '/') path.remove_prefix(1);
    auto slash = path.find('/');
    std::string_view rootName = path.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    World::Get().VisitActive([&](GameObject* go) {
      if (go->transform_->parent() || go->name() != rootName) return true;
      Transform* t = rest.empty() ? go->transform_ : go->transform_->Find(rest);
      // When the path is missing under this root or ends at an inactive object, found stays null
      // and the walk goes on to other roots of the same name.
      if (t && t->gameObject()->activeInHierarchy()) found = t->gameObject();
      return found == nullptr;
    });
    return found;
  }
  World::Get().VisitActive([&](GameObject* go) {
    if (go->name() == nameOrPath) found = go;
    return found == nullptr;
  });
  return found;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
  GameObject* found = nullptr;
  World::Get().VisitActive([&](GameObject* go) {
    if (go->tag_ == tag) found = go;
    return found == nullptr;
  });
  return found;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
  std::vector<GameObject*> out;
  World::Get().VisitActive([&](GameObject* go) {
    if (go->tag_ == tag) out.push_back(go);
    return true;
  });
  return out;
}

}  // namespace engine
