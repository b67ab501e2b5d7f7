#pragma once
// Owner of every game object, and the lifecycle machine: activation, Start queue, per-frame hooks,
// destruction, scenes' root lists. One per process; the frame loop drives it.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/engine/Object.h"

namespace engine {

class Component;
class GameObject;
class Transform;

/// Scene handles: the persistent set is 0, loaded templates (assets) are -1, scenes count from 1.
inline constexpr int kPersistentScene = 0;
inline constexpr int kAssetScene = -1;

class World {
 public:
  static World& Get();

  // ---- objects ----
  /// Makes an object with a transform of the given registered type ("" for Transform).
  /// Scene objects become roots of `scene` and are active; asset objects run no hooks.
  GameObject* CreateObject(std::string name, std::string_view transformType, int scene, bool live = true);
  /// Roots of a scene in order.
  const std::vector<GameObject*>& Roots(int scene);
  int activeScene() const { return activeScene_; }
  void SetActiveScene(int handle) { activeScene_ = handle; }
  int NewSceneHandle() { return ++lastScene_; }
  std::size_t objectCount() const { return objects_.size(); }

  // ---- lifecycle ----
  /// Copies a hierarchy (its registered fields, references inside it remapped) under `parent`
  /// (or as a root of the active scene) and runs Awake/OnEnable before returning.
  GameObject* Instantiate(const GameObject& original, Transform* parent, bool worldPositionStays);
  /// Copies without running hooks into `scene` (asset copies for nested templates).
  GameObject* Clone(const GameObject& original, Transform* parent, int scene);
  /// Copies several roots at once, so that references between them follow the copies.
  std::vector<GameObject*> CloneMany(const std::vector<const GameObject*>& originals, int scene);
  /// Runs activation hooks for a hierarchy that was built inactive-in-hierarchy.
  void Activate(GameObject* root);
  void OnActiveChanged(GameObject* go, bool nowActive);
  void OnComponentAdded(Component* c);
  void OnEnabledChanged(Component* c);
  /// Moves an object (and its subtree) to another scene's root list.
  void MoveToScene(GameObject* root, int scene);
  void OnParentChanged(GameObject* go, Transform* oldParent);

  // ---- destruction ----
  void Destroy(Object* target, float delay);
  void DestroyImmediate(Object* target);
  /// Destroys every object of a scene (scene unload).
  void DestroyScene(int scene);
  /// End of frame: destructions that are due.
  void ProcessDestroys();
  /// Delayed destroys whose time has come move to the end-of-frame list.
  void PromoteDueDestroys(double scaledNow);
  bool IsDestroyPending(const Object* o) const;

  // ---- frame hooks ----
  void RunPendingStarts();
  void RunFixedUpdate();
  void RunUpdate();
  void RunLateUpdate();
  void RunOnGUI();
  void Broadcast(const std::function<void(Component*)>& fn);
  void BroadcastApplicationPause(bool paused);
  void BroadcastApplicationQuit();

  /// Destroys everything (engine reset between tests).
  void Clear();

  /// Walks active objects of the loaded scene, then of the persistent set, in hierarchy order;
  /// `visit` returns false to stop.
  void VisitActive(const std::function<bool(GameObject*)>& visit);

 private:
  World() = default;
  void DestroyNow(GameObject* go);
  void DestroyComponentNow(Component* c);
  void Deactivate(GameObject* go);
  void GoLive(Component* c);
  void GoDead(Component* c);
  void AddToUpdateList(Component* c);
  void RemoveFromUpdateList(Component* c);
  void RemoveRoot(GameObject* go);
  GameObject* CloneRecursive(const GameObject& original, Transform* parent, int scene, class CloneContext& ctx,
                             std::vector<std::pair<const Component*, Component*>>& pairs);

  std::unordered_map<const GameObject*, std::unique_ptr<GameObject>> objects_;
  std::unordered_map<int, std::vector<GameObject*>> roots_;
  int activeScene_ = 1;
  int lastScene_ = 1;
  int64_t nextSeq_ = 1;

  std::vector<Ref<Component>> pendingStart_;
  std::vector<Component*> updateList_;
  std::size_t updateHoles_ = 0;
  std::unordered_map<const Component*, std::size_t> updateIndex_;

  struct DelayedDestroy {
    Ref<Object> target;
    double due;
  };
  std::vector<DelayedDestroy> delayed_;
  std::vector<Ref<Object>> pendingDestroy_;
};

}  // namespace engine
