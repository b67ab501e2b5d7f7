/*
 * Thin calls onto the World singleton; the copying ones give null for a null original, and the one
 * taking a position clones, places and activates in separate steps so that hooks see the final
 * pose.
 */
#include "platform/engine/Objects.h"

#include "platform/engine/World.h"

namespace engine {

GameObject* Instantiate(const GameObject* original) {
  if (!original) return nullptr;
  return World::Get().Instantiate(*original, nullptr, false);
}
GameObject* Instantiate(const GameObject* original, Transform* parent, bool worldPositionStays) {
  if (!original) return nullptr;
  return World::Get().Instantiate(*original, parent, worldPositionStays);
}
GameObject* Instantiate(const GameObject* original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
  if (!original) return nullptr;
  // Place the copy before its hooks run, as if it had been made there.
  GameObject* copy = World::Get().Clone(*original, parent, parent ? parent->gameObject()->sceneHandle()
                                                                   : World::Get().activeScene());
  // The clone already hangs under its parent here, so these are world values, not offsets from the
  // parent.
  copy->transform()->SetPosition(position);
  copy->transform()->SetRotation(rotation);
  World::Get().Activate(copy);
  return copy;
}

void Destroy(Object* object, float delay) { World::Get().Destroy(object, delay); }
void DestroyImmediate(Object* object) { World::Get().DestroyImmediate(object); }
void DontDestroyOnLoad(GameObject* object) {
  // Assets are left alone: they are kept outside any scene, so there is nothing to carry across a
  // load.
  if (object && !object->isAsset()) World::Get().MoveToScene(object, kPersistentScene);
}
void ForEachActiveObject(const std::function<bool(GameObject*)>& visit) { World::Get().VisitActive(visit); }

}  // namespace engine
