#pragma once
// A named node of the scene: active flag, tag, layer, a transform, ordered children and components.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace engine {

class Component;
class Transform;

class GameObject : public Object {
 public:
  /// Makes a new active root object in the loaded scene (with a plain Transform).
  static GameObject* Create(std::string name = "GameObject");
  /// Same, with a transform of the registered type `transformType` ("RectTransform" for UI).
  static GameObject* Create(std::string name, std::string_view transformType);
  ~GameObject() override;

  Transform* transform() const { return transform_; }

  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  /// 0..31.
  int layer() const { return layer_; }
  void SetLayer(int layer);

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  /// Changes the own active flag; hooks follow the change of active-in-hierarchy at once.
  void SetActive(bool active);

  /// Adds a component; on an active object its Awake and OnEnable run before this returns.
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    AddComponentObject(std::move(c));
    return raw;
  }
  /// Adds a component of a registered type by name; nullptr when the type is unknown.
  Component* AddComponent(std::string_view typeName);
  Component* AddComponentObject(std::unique_ptr<Component> component);

  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && ComponentUsable(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && ComponentUsable(c.get())) out.push_back(t);
    return out;
  }
  /// First match on this object or below, in hierarchy order. Inactive objects only when asked.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    T* found = nullptr;
    VisitSubtree(includeInactive, [&](GameObject* go) {
      found = go->GetComponent<T>();
      return found == nullptr;
    });
    return found;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    VisitSubtree(includeInactive, [&](GameObject* go) {
      for (T* t : go->GetComponents<T>()) out.push_back(t);
      return true;
    });
    return out;
  }
  /// First match on this object or its ancestors.
  template <class T>
  T* GetComponentInParent() const;
  /// Components in order (the transform first).
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  Component* GetComponentByTypeName(std::string_view typeName) const;

  /// Handle of the scene this object belongs to (0: the persistent set).
  int sceneHandle() const { return sceneHandle_; }
  /// True for an object of a loaded template kept outside any scene.
  bool isAsset() const { return sceneHandle_ < 0; }

  // ---- finding ----
  /// First active object with this exact name, or a "Parent/Child" path from a root.
  static GameObject* Find(std::string_view nameOrPath);
  static GameObject* FindWithTag(std::string_view tag);
  static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

  /// Walks this object's subtree in pre-order; `visit` returns false to stop.
  /// Inactive objects (and their subtrees) are skipped unless `includeInactive`.
  template <class F>
  void VisitSubtree(bool includeInactive, F&& visit) const;

 private:
  friend class World;
  friend class Transform;
  GameObject();
  static bool ComponentUsable(const Component* c);
  std::size_t ChildCount() const;
  GameObject* ChildObject(std::size_t i) const;
  GameObject* ParentObject() const;

  std::vector<std::unique_ptr<Component>> components_;
  Transform* transform_ = nullptr;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool destroying_ = false;
  int sceneHandle_ = 1;
};

}  // namespace engine

namespace engine {
template <class T>
T* GameObject::GetComponentInParent() const {
  for (const GameObject* go = this; go; go = go->ParentObject())
    if (T* c = go->template GetComponent<T>()) return c;
  return nullptr;
}

template <class F>
void GameObject::VisitSubtree(bool includeInactive, F&& visit) const {
  // Iterative pre-order so that deep hierarchies cost no stack.
  std::vector<const GameObject*> stack{this};
  while (!stack.empty()) {
    const GameObject* go = stack.back();
    stack.pop_back();
    if (!includeInactive && !go->activeInHierarchy_ && !go->isAsset()) continue;
    if (!visit(const_cast<GameObject*>(go))) return;
    for (std::size_t i = go->ChildCount(); i-- > 0;) stack.push_back(go->ChildObject(i));
  }
}

template <class T>
T* Component::GetComponent() const {
  return gameObject_ ? gameObject_->template GetComponent<T>() : nullptr;
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return gameObject_ ? gameObject_->template GetComponentInChildren<T>(includeInactive) : nullptr;
}
template <class T>
T* Component::GetComponentInParent() const {
  return gameObject_ ? gameObject_->template GetComponentInParent<T>() : nullptr;
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
  return gameObject_ ? gameObject_->template GetComponentsInChildren<T>(includeInactive) : std::vector<T*>{};
}
}  // namespace engine
