#pragma once
// Making, copying, finding and destroying objects: the calls game code uses everywhere.
#include <functional>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Transform.h"

namespace engine {

/// Copies a hierarchy into the loaded scene; Awake and OnEnable run before this returns.
GameObject* Instantiate(const GameObject* original);
/// Copies under `parent`, keeping the original's local values (or its world pose when asked).
GameObject* Instantiate(const GameObject* original, Transform* parent, bool worldPositionStays = false);
/// Copies at a world position and rotation, optionally under a parent.
GameObject* Instantiate(const GameObject* original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);
/// Copies the object holding `original` and returns the matching component of the copy.
template <class T>
T* Instantiate(const T* original, Transform* parent = nullptr, bool worldPositionStays = false) {
  if (!original) return nullptr;
  const GameObject* go = original->gameObject();
  std::size_t index = 0;
  for (; index < go->components().size(); ++index)
    if (go->components()[index].get() == original) break;
  GameObject* copy = Instantiate(go, parent, worldPositionStays);
  if (!copy || index >= copy->components().size()) return nullptr;
  return dynamic_cast<T*>(copy->components()[index].get());
}

/// Destroys at the end of the frame (after `delay` seconds of scaled time).
void Destroy(Object* object, float delay = 0.f);
template <class T>
void Destroy(const Ref<T>& object, float delay = 0.f) {
  Destroy(object.get(), delay);
}
void DestroyImmediate(Object* object);
/// Keeps the object's root across scene loads.
void DontDestroyOnLoad(GameObject* object);
inline void DontDestroyOnLoad(Component* c) { DontDestroyOnLoad(c ? c->gameObject() : nullptr); }

/// Visits active objects of the loaded scene, then of the persistent set, in hierarchy order.
void ForEachActiveObject(const std::function<bool(GameObject*)>& visit);

template <class T>
T* FindObjectOfType() {
  T* found = nullptr;
  ForEachActiveObject([&](GameObject* go) {
    for (auto& c : go->components())
      if (auto* t = dynamic_cast<T*>(c.get())) {
        found = t;
        return false;
      }
    return true;
  });
  return found;
}
template <class T>
std::vector<T*> FindObjectsOfType() {
  std::vector<T*> out;
  ForEachActiveObject([&](GameObject* go) {
    for (auto& c : go->components())
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return true;
  });
  return out;
}

}  // namespace engine
