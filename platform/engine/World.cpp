/*
 * Owns the game objects and drives component lifecycles, cloning, destruction and the per-frame
 * hooks. Activation runs from parent to child: an enabled component gets Awake, OnEnable and a
 * queued Start before the update loops call it. Hooks may create, disable or destroy objects, so
 * activation, starts and broadcasts hold Ref handles and check state again after a call. Deferred
 * destroys wait in a queue for ProcessDestroys, and a component leaving the update list leaves a
 * hole that RunLateUpdate compacts later.
 */
#include "platform/engine/World.h"

#include <algorithm>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/engine/TypeRegistry.h"

namespace engine {
void LogCurrentExceptionFor(Component* c, const char* hook);
namespace {
std::string Where(const Component* c, const char* hook) {
  std::string type = c->typeName();
  std::string obj = c->gameObject() ? c->gameObject()->name() : std::string("?");
  return type + "." + hook + " on '" + obj + "'";
}

template <class F>
inline void Guarded(Component* c, const char* hook, F&& f) {
  try {
    f();
  } catch (...) {
    LogCurrentExceptionFor(c, hook);
  }
}
}  // namespace

// Must run inside a catch block: the bare rethrow recovers the exception in flight to read its
// text, and with none in flight it would terminate the program.
void LogCurrentExceptionFor(Component* c, const char* hook) {
  std::string what = "unknown exception";
  try {
    throw;
  } catch (const std::exception& e) {
    what = e.what();
  } catch (...) {
  }
  Log::Error("exception in " + Where(c, hook) + ": " + what);
}

// Never destroyed: objects may still be going away while the program's statics are.
World& World::Get() {
  static World* instance = new World();
  return *instance;
}

// Puts the Transform in component slot 0, already marked awoken and started, so it never gets
// Awake or Start. `live` only sets the active flag; no lifecycle hook runs here, and an asset gets
// no root entry.
GameObject* World::CreateObject(std::string name, std::string_view transformType, int scene, bool live) {
  auto owned = std::unique_ptr<GameObject>(new GameObject());
  GameObject* go = owned.get();
  go->SetName(std::move(name));
  go->sceneHandle_ = scene;
  std::unique_ptr<Component> t;
  if (!transformType.empty() && transformType != "Transform") {
    const TypeInfo* info = TypeRegistry::Get().Find(transformType);
    if (info && info->create) t = info->create();
    if (!dynamic_cast<Transform*>(t.get())) t.reset();
  }
  if (!t) t = std::make_unique<Transform>();
  auto* tr = static_cast<Transform*>(t.get());
  tr->gameObject_ = go;
  tr->creationSeq_ = nextSeq_++;
  tr->awoken_ = true;
  tr->started_ = true;
  go->transform_ = tr;
  go->components_.push_back(std::move(t));
  objects_.emplace(go, std::move(owned));
  if (scene != kAssetScene) {
    roots_[scene].push_back(go);
    if (live) go->activeInHierarchy_ = go->activeSelf_;
  }
  return go;
}

const std::vector<GameObject*>& World::Roots(int scene) { return roots_[scene]; }

void World::VisitActive(const std::function<bool(GameObject*)>& visit) {
  for (int scene : {activeScene_, kPersistentScene}) {
    auto roots = roots_[scene];  // hooks may change the list while we walk
    for (GameObject* root : roots) {
      bool go = true;
      root->VisitSubtree(false, [&](GameObject* o) {
        go = visit(o);
        return go;
      });
      if (!go) return;
    }
  }
}

// ---------------------------------------------------------------- lifecycle

void World::GoLive(Component* c) {
  // Set before the hook: if OnEnable leads to OnEnabledChanged with enabled_ off, GoDead runs at
  // once, and the check after the hook keeps the component out of the start queue and the update
  // list.
  c->live_ = true;
  Guarded(c, "OnEnable", [&] { c->OnEnable(); });
  if (!c->alive() || !c->live_) return;
  // startQueued_ stops a component that is disabled and enabled again before its Start from being
  // queued twice.
  if (!c->started_ && !c->startQueued_) {
    c->startQueued_ = true;
    pendingStart_.emplace_back(c);
  }
  AddToUpdateList(c);
}

void World::GoDead(Component* c) {
  // The update list entry stays. The loops skip it by live_, and a later GoLive finds
  // inUpdateList_ set and adds nothing.
  c->live_ = false;
  Guarded(c, "OnDisable", [&] { c->OnDisable(); });
}

void World::OnComponentAdded(Component* c) {
  c->creationSeq_ = nextSeq_++;
  c->type_ = TypeRegistry::Get().FindFor(*c);
  GameObject* go = c->gameObject_;
  if (go->isAsset() || !go->activeInHierarchy_) return;
  c->awoken_ = true;
  Guarded(c, "Awake", [&] { c->Awake(); });
  if (c->alive() && c->enabled_ && go->activeInHierarchy_ && !c->live_ && !c->destroying_) GoLive(c);
}

void World::OnEnabledChanged(Component* c) {
  GameObject* go = c->gameObject_;
  if (go->isAsset() || !go->activeInHierarchy_ || c->destroying_) return;
  if (c->enabled_ && !c->live_) GoLive(c);
  else if (!c->enabled_ && c->live_) GoDead(c);
}

// Does nothing unless the parent is active. An enabled component gets both Awake and OnEnable
// before the next component is touched, and the children follow after the last one. The active
// flag is set before the hooks, so a nested Activate on the same object returns at once.
void World::Activate(GameObject* go) {
  if (go->isAsset() || go->destroying_ || !go->activeSelf_ || go->activeInHierarchy_) return;
  GameObject* parent = go->ParentObject();
  if (parent && !parent->activeInHierarchy_) return;
  go->activeInHierarchy_ = true;
  Ref<GameObject> self(go);
  for (std::size_t i = 0; i < go->components_.size(); ++i) {
    Component* c = go->components_[i].get();
    if (c->destroying_) continue;
    if (!c->awoken_) {
      c->awoken_ = true;
      Guarded(c, "Awake", [&] { c->Awake(); });
      if (!self || !go->activeInHierarchy_) return;
      // Awake may have removed c, so the slot is compared with the pointer before c is read again.
      if (i >= go->components_.size() || go->components_[i].get() != c) continue;
    }
    if (c->enabled_ && !c->live_ && !c->destroying_) GoLive(c);
    if (!self || !go->activeInHierarchy_) return;
  }
  // Children are held as Refs and checked again before each call, because a hook may destroy one
  // or move it to another parent.
  std::vector<Ref<GameObject>> kids;
  kids.reserve(go->ChildCount());
  for (std::size_t i = 0; i < go->ChildCount(); ++i) kids.emplace_back(go->ChildObject(i));
  for (auto& k : kids) {
    if (!self || !go->activeInHierarchy_) return;
    if (k && k->ParentObject() == go) Activate(k.get());
  }
}

void World::Deactivate(GameObject* go) {
  if (!go->activeInHierarchy_) return;
  go->activeInHierarchy_ = false;
  Ref<GameObject> self(go);
  for (std::size_t i = 0; i < go->components_.size(); ++i) {
    Component* c = go->components_[i].get();
    if (c->live_) GoDead(c);
    if (!self) return;
    // OnDeactivated goes to disabled components too, unlike OnDisable, which only live ones get.
    if (i < go->components_.size() && go->components_[i].get() == c)
      Guarded(c, "OnDeactivated", [&] { c->OnDeactivated(); });
    if (!self) return;
  }
  std::vector<Ref<GameObject>> kids;
  for (std::size_t i = 0; i < go->ChildCount(); ++i) kids.emplace_back(go->ChildObject(i));
  // A hook may have activated the object again, in which case its children must stay up.
  for (auto& k : kids)
    if (k && k->ParentObject() == go && !go->activeInHierarchy_) Deactivate(k.get());
}

void World::OnActiveChanged(GameObject* go, bool nowActive) {
  if (nowActive) Activate(go);
  else Deactivate(go);
}

void World::RemoveRoot(GameObject* go) {
  auto it = roots_.find(go->sceneHandle_);
  if (it == roots_.end()) return;
  auto& v = it->second;
  v.erase(std::remove(v.begin(), v.end(), go), v.end());
}

// Runs once the new parent is already set; a null `oldParent` means the object was a root. It
// brings the root lists, the scene handles of the subtree and the active state into line with the
// new place.
void World::OnParentChanged(GameObject* go, Transform* oldParent) {
  Transform* parent = go->transform_->parent();
  // RemoveRoot finds the list through sceneHandle_, so it must run before the handle changes
  // below.
  if (!oldParent && go->sceneHandle_ != kAssetScene) RemoveRoot(go);
  // A child takes its parent's scene, and an object that becomes a root keeps its own. Moving a
  // root of scene 1 under a parent in scene 2 gives the whole subtree handle 2.
  int scene = parent ? parent->gameObject()->sceneHandle_ : (go->sceneHandle_ == kAssetScene ? kAssetScene : go->sceneHandle_);
  if (scene != go->sceneHandle_) {
    std::vector<GameObject*> all;
    go->VisitSubtree(true, [&](GameObject* o) {
      all.push_back(o);
      return true;
    });
    for (GameObject* o : all) o->sceneHandle_ = scene;
  }
  if (!parent && scene != kAssetScene) roots_[scene].push_back(go);
  if (go->isAsset()) return;  // templates being built run no hooks
  if (oldParent)
    for (auto& c : oldParent->gameObject()->components_) Guarded(c.get(), "OnTransformChildrenChanged", [&] {
        c->OnTransformChildrenChanged();
      });
  if (parent)
    for (auto& c : parent->gameObject()->components_) Guarded(c.get(), "OnTransformChildrenChanged", [&] {
        c->OnTransformChildrenChanged();
      });
  for (auto& c : go->components_) Guarded(c.get(), "OnTransformParentChanged", [&] { c->OnTransformParentChanged(); });
  bool shouldBeActive = go->activeSelf_ && (!parent || parent->gameObject()->activeInHierarchy_);
  if (shouldBeActive != go->activeInHierarchy_) OnActiveChanged(go, shouldBeActive);
}

void World::MoveToScene(GameObject* root, int scene) {
  // Scenes hold whole trees, so a child passed in stands for its root. No hooks run, and active
  // states stay as they are.
  if (root->transform_->parent()) root = root->transform_->root()->gameObject();
  if (root->sceneHandle_ == scene) return;
  RemoveRoot(root);
  std::vector<GameObject*> all;
  root->VisitSubtree(true, [&](GameObject* o) {
    all.push_back(o);
    return true;
  });
  for (GameObject* o : all) o->sceneHandle_ = scene;
  roots_[scene].push_back(root);
}

// ---------------------------------------------------------------- cloning

GameObject* World::CloneRecursive(const GameObject& original, Transform* parent, int scene, CloneContext& ctx,
                                  std::vector<std::pair<const Component*, Component*>>& pairs) {
  // First phase of a clone: builds the tree without hooks and enters each original and its copy in
  // ctx.map. Field values wait for CopyFields, so the map is complete before the first field is
  // copied.
  const TypeInfo* tt = original.transform_->typeInfo();
  // A copy with a parent is created as an asset so that CreateObject adds no root entry; its real
  // scene is set after attaching.
  GameObject* copy = CreateObject(original.name(), tt ? tt->name : "", parent ? kAssetScene : scene, false);
  if (parent) {
    // Attach without hooks: the copy is built inactive-in-hierarchy and activated afterwards.
    copy->transform_->parent_ = parent;
    parent->children_.push_back(copy->transform_);
    copy->sceneHandle_ = scene;
  }
  copy->tag_ = original.tag_;
  copy->layer_ = original.layer_;
  copy->activeSelf_ = original.activeSelf_;
  ctx.map[&original] = copy;
  ctx.map[original.transform_] = copy->transform_;
  pairs.emplace_back(original.transform_, copy->transform_);
  // Slot 0 is the Transform, which CreateObject has already made.
  for (std::size_t i = 1; i < original.components_.size(); ++i) {
    const Component* oc = original.components_[i].get();
    if (oc->destroying_) continue;
    const TypeInfo* t = oc->typeInfo();
    if (!t || !t->create) {
      Log::Warning("cannot copy component " + oc->typeName() + " on '" + original.name() + "': type not registered");
      continue;
    }
    auto nc = t->create();
    Component* raw = nc.get();
    raw->enabled_ = oc->enabled_;
    raw->gameObject_ = copy;
    copy->components_.push_back(std::move(nc));
    raw->creationSeq_ = nextSeq_++;
    raw->type_ = t;
    ctx.map[oc] = raw;
    pairs.emplace_back(oc, raw);
  }
  for (Transform* child : original.transform_->children_)
    CloneRecursive(*child->gameObject(), copy->transform_, scene, ctx, pairs);
  return copy;
}

namespace {
// Second phase of a clone: climbs from the component's registered type through its bases and
// copies each level's fields through that level's own casts. A field that throws a std::exception
// is logged, and the rest are still copied.
void CopyFields(const std::vector<std::pair<const Component*, Component*>>& pairs, CloneContext& ctx) {
  for (auto& [src, dst] : pairs) {
    for (const TypeInfo* t = dst->typeInfo(); t; t = t->base()) {
      void* d = t->cast(dst);
      const void* s = t->castConst(src);
      for (const FieldInfo& f : t->fields) {
        try {
          f.copy(d, s, ctx);
        } catch (const std::exception& e) {
          Log::Error("copying " + t->name + "." + f.name + ": " + e.what());
        }
      }
    }
  }
}
}  // namespace

GameObject* World::Clone(const GameObject& original, Transform* parent, int scene) {
  CloneContext ctx;
  std::vector<std::pair<const Component*, Component*>> pairs;
  GameObject* copy = CloneRecursive(original, parent, scene, ctx, pairs);
  CopyFields(pairs, ctx);
  return copy;
}

// One map spans all the originals, so it also covers references from one of them to another;
// fields are copied only after the last tree is built.
std::vector<GameObject*> World::CloneMany(const std::vector<const GameObject*>& originals, int scene) {
  CloneContext ctx;
  std::vector<std::pair<const Component*, Component*>> pairs;
  std::vector<GameObject*> out;
  for (const GameObject* o : originals) out.push_back(CloneRecursive(*o, nullptr, scene, ctx, pairs));
  CopyFields(pairs, ctx);
  return out;
}

GameObject* World::Instantiate(const GameObject& original, Transform* parent, bool worldPositionStays) {
  int scene = parent ? parent->gameObject()->sceneHandle_ : activeScene_;
  Vector3 pos = original.transform_->position();
  Quaternion rot = original.transform_->rotation();
  Vector3 scale = original.transform_->lossyScale();
  GameObject* copy = Clone(original, parent, scene);
  if (!parent && scene != kAssetScene) {
    // Clone made it an asset root when parentless; make it a scene root.
  }
  // CloneRecursive attached the copy without SetParent, so its cached world matrix must be marked
  // stale here.
  copy->transform_->MarkDirty();
  // An original at world x 2, copied with local x 2 under an unrotated, unscaled parent at x 10,
  // would stand at 12; setting the world pose again brings it back to 2.
  if (worldPositionStays && parent) {
    copy->transform_->SetPosition(pos);
    copy->transform_->SetRotation(rot);
    copy->transform_->SetLossyScale(scale);
  }
  if (parent) {
    for (auto& c : parent->gameObject()->components_) Guarded(c.get(), "OnTransformChildrenChanged", [&] {
        c->OnTransformChildrenChanged();
      });
  }
  // Comes last so that Awake and OnEnable see the copied fields and the final pose. Under an
  // inactive parent it does nothing.
  Activate(copy);
  return copy;
}

// ---------------------------------------------------------------- destruction

void World::Destroy(Object* target, float delay) {
  if (!target || !target->alive()) return;
  // A delay becomes a due time on the Time::time() clock, so PromoteDueDestroys must be given the
  // same clock: at time 10 a delay of 2.5 falls due at 12.5. Zero or less joins the queue
  // directly.
  if (delay > 0) delayed_.push_back({Ref<Object>(target), Time::time() + delay});
  else pendingDestroy_.emplace_back(target);
}

void World::PromoteDueDestroys(double now) {
  if (delayed_.empty()) return;
  for (auto it = delayed_.begin(); it != delayed_.end();) {
    if (!it->target) {
      it = delayed_.erase(it);
    } else if (it->due <= now + 1e-9) {
      pendingDestroy_.push_back(it->target);
      it = delayed_.erase(it);
    } else {
      ++it;
    }
  }
}

// Looks at the immediate queue only; an object waiting out a delay does not count until it is
// promoted.
bool World::IsDestroyPending(const Object* o) const {
  for (auto& r : pendingDestroy_)
    if (r.get() == o) return true;
  return false;
}

void World::DestroyImmediate(Object* target) {
  if (!target || !target->alive()) return;
  if (auto* go = dynamic_cast<GameObject*>(target)) DestroyNow(go);
  else if (auto* c = dynamic_cast<Component*>(target)) DestroyComponentNow(c);
}

void World::ProcessDestroys() {
  // Destruction hooks may destroy more; keep going until nothing is left.
  for (std::size_t i = 0; i < pendingDestroy_.size(); ++i) {
    Ref<Object> r = pendingDestroy_[i];
    if (r) DestroyImmediate(r.get());
  }
  pendingDestroy_.clear();
}

// Leaves a null hole instead of erasing, so the positions in updateIndex_ and any loop now walking
// the list stay valid when a hook destroys a component.
void World::RemoveFromUpdateList(Component* c) {
  auto it = updateIndex_.find(c);
  if (it == updateIndex_.end()) return;
  updateList_[it->second] = nullptr;
  updateIndex_.erase(it);
  c->inUpdateList_ = false;
  ++updateHoles_;
}

void World::AddToUpdateList(Component* c) {
  if (c->inUpdateList_ || (c->noUpdate_ && c->noLateUpdate_ && c->noFixedUpdate_ && c->noOnGUI_)) return;
  c->inUpdateList_ = true;
  updateIndex_[c] = updateList_.size();
  updateList_.push_back(c);
}

void World::DestroyComponentNow(Component* c) {
  if (c->destroying_) return;
  if (dynamic_cast<Transform*>(c)) {
    Log::Warning("a Transform cannot be destroyed on its own; destroy its object");
    return;
  }
  // Set before the hooks, so a nested destroy of this component returns at once and
  // OnEnabledChanged can no longer bring it back.
  c->destroying_ = true;
  Ref<Component> self(c);
  if (c->live_) GoDead(c);
  if (self && c->awoken_) Guarded(c, "OnDeactivated", [&] { c->OnDeactivated(); });
  if (self && c->awoken_) Guarded(c, "OnDestroy", [&] { c->OnDestroy(); });
  if (!self) return;
  RemoveFromUpdateList(c);
  GameObject* go = c->gameObject_;
  auto& comps = go->components_;
  for (auto it = comps.begin(); it != comps.end(); ++it)
    if (it->get() == c) {
      // Moved out first so that the destructor runs when this scope ends, after the erase has left
      // the vector consistent.
      std::unique_ptr<Component> dying = std::move(*it);
      comps.erase(it);
      break;
    }
}

// Children go first, then the object's own components get OnDisable in one pass and OnDeactivated
// and OnDestroy in a second. Only after that does the object leave its parent or root list and get
// freed.
void World::DestroyNow(GameObject* go) {
  if (go->destroying_) return;
  go->destroying_ = true;
  Ref<GameObject> self(go);
  std::vector<Ref<GameObject>> kids;
  for (std::size_t i = 0; i < go->ChildCount(); ++i) kids.emplace_back(go->ChildObject(i));
  for (auto& k : kids)
    if (k) DestroyNow(k.get());
  bool wasActive = go->activeInHierarchy_;
  for (std::size_t i = 0; i < go->components_.size(); ++i) {
    Component* c = go->components_[i].get();
    c->destroying_ = true;
    if (c->live_) GoDead(c);
  }
  go->activeInHierarchy_ = false;
  for (std::size_t i = 0; i < go->components_.size(); ++i) {
    Component* c = go->components_[i].get();
    if (c->awoken_ || wasActive) Guarded(c, "OnDeactivated", [&] { c->OnDeactivated(); });
    if (c->awoken_ && dynamic_cast<Transform*>(c) == nullptr) Guarded(c, "OnDestroy", [&] { c->OnDestroy(); });
  }
  // Must come before the erase from objects_, which frees the components: the update list holds
  // raw pointers to them.
  for (auto& c : go->components_) RemoveFromUpdateList(c.get());
  Transform* t = go->transform_;
  if (Transform* p = t->parent_) {
    auto& sib = p->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), t), sib.end());
    t->parent_ = nullptr;
    if (!p->gameObject()->destroying_)
      for (auto& c : p->gameObject()->components_) Guarded(c.get(), "OnTransformChildrenChanged", [&] {
          c->OnTransformChildrenChanged();
        });
  } else {
    RemoveRoot(go);
  }
  // Children still attached (created by hooks during destruction) go too.
  for (Transform* c : std::vector<Transform*>(t->children_)) DestroyNow(c->gameObject());
  objects_.erase(go);
}

void World::DestroyScene(int scene) {
  // Objects made while the scene goes (in an OnDestroy, say) belong to it and go with it too.
  for (int pass = 0; pass < 64 && !roots_[scene].empty(); ++pass) {
    auto roots = roots_[scene];
    for (GameObject* r : roots) {
      Ref<GameObject> ref(r);
      if (ref) DestroyNow(r);
    }
    // Drops whatever is still listed from this batch, so the next pass deals only with objects
    // made during this one.
    std::erase_if(roots_[scene], [&](GameObject* g) { return std::find(roots.begin(), roots.end(), g) != roots.end(); });
  }
  if (!roots_[scene].empty()) Log::Error("objects kept being made while their scene was unloaded; the last are dropped");
  for (GameObject* r : std::vector<GameObject*>(roots_[scene])) {
    Ref<GameObject> ref(r);
    if (ref) DestroyNow(r);
  }
  roots_.erase(scene);
}

// ---------------------------------------------------------------- frame hooks

void World::RunPendingStarts() {
  while (!pendingStart_.empty()) {
    std::vector<Ref<Component>> batch;
    batch.swap(pendingStart_);
    // Sorts by execution order, then by creation. Orders 0, 0 and -10 with sequence numbers 3, 5
    // and 7 start as 7, 3, 5. Dead handles count as 0 in both keys and are skipped below.
    std::stable_sort(batch.begin(), batch.end(), [](const Ref<Component>& a, const Ref<Component>& b) {
      const Component* x = a.raw();
      const Component* y = b.raw();
      int ox = a ? (x->typeInfo() ? x->typeInfo()->executionOrder : 0) : 0;
      int oy = b ? (y->typeInfo() ? y->typeInfo()->executionOrder : 0) : 0;
      if (ox != oy) return ox < oy;
      return (a ? x->creationSeq_ : 0) < (b ? y->creationSeq_ : 0);
    });
    for (auto& r : batch) {
      Component* c = r.get();
      if (!c) continue;
      // Cleared even when Start is skipped, so a component disabled before its turn can be queued
      // again by its next GoLive.
      c->startQueued_ = false;
      if (!c->live_ || c->started_ || c->destroying_) continue;
      c->started_ = true;
      Guarded(c, "Start", [&] { c->Start(); });
    }
  }
}

void World::RunFixedUpdate() {
  // The count is fixed at the start, so components appended by a hook wait for the next pass; each
  // slot is read afresh because it may have become null.
  std::size_t n = updateList_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Component* c = updateList_[i];
    if (!c || !c->live_ || !c->started_ || c->noFixedUpdate_) continue;
    try {
      c->FixedUpdate();
    } catch (...) {
      LogCurrentExceptionFor(c, "FixedUpdate");
    }
  }
}

void World::RunUpdate() {
  std::size_t n = updateList_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Component* c = updateList_[i];
    // Being listed is not enough: a component may be disabled, or enabled with its Start still
    // queued.
    if (!c || !c->live_ || !c->started_ || c->noUpdate_) continue;
    try {
      c->Update();
    } catch (...) {
      LogCurrentExceptionFor(c, "Update");
    }
  }
}

void World::RunLateUpdate() {
  std::size_t n = updateList_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Component* c = updateList_[i];
    if (!c || !c->live_ || !c->started_ || c->noLateUpdate_) continue;
    try {
      c->LateUpdate();
    } catch (...) {
      LogCurrentExceptionFor(c, "LateUpdate");
    }
  }
  // Drop entries whose every per-frame hook turned out to be the empty default, and compact.
  for (std::size_t i = 0; i < updateList_.size(); ++i) {
    Component* c = updateList_[i];
    if (c && c->noUpdate_ && c->noLateUpdate_ && c->noFixedUpdate_ && c->noOnGUI_) RemoveFromUpdateList(c);
  }
  // Needs more than 64 holes that also fill over half the list: of 200 slots, 100 holes are too
  // few and 101 are enough. It waits until the loop above has finished, since packing moves
  // entries to new indices.
  if (updateHoles_ > 64 && updateHoles_ * 2 > updateList_.size()) {
    std::vector<Component*> packed;
    packed.reserve(updateList_.size() - updateHoles_);
    for (Component* c : updateList_)
      if (c) {
        updateIndex_[c] = packed.size();
        packed.push_back(c);
      }
    updateList_.swap(packed);
    updateHoles_ = 0;
  }
}

void World::Broadcast(const std::function<void(Component*)>& fn) {
  // Gathered first and called afterwards through Refs, so a handler may add or destroy objects
  // without upsetting the walk. One disabled in the meantime is still called.
  std::vector<Ref<Component>> all;
  VisitActive([&](GameObject* go) {
    for (auto& c : go->components_)
      if (c->live_) all.emplace_back(c.get());
    return true;
  });
  for (auto& r : all)
    if (Component* c = r.get()) fn(c);
}

void World::RunOnGUI() {
  std::size_t n = updateList_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Component* c = updateList_[i];
    if (!c || !c->live_ || !c->started_ || c->noOnGUI_) continue;
    try {
      c->OnGUI();
    } catch (...) {
      LogCurrentExceptionFor(c, "OnGUI");
    }
  }
}
void World::BroadcastApplicationPause(bool paused) {
  Broadcast([paused](Component* c) { Guarded(c, "OnApplicationPause", [&] { c->OnApplicationPause(paused); }); });
}
void World::BroadcastApplicationQuit() {
  Broadcast([](Component* c) { Guarded(c, "OnApplicationQuit", [&] { c->OnApplicationQuit(); }); });
}

void World::Clear() {
  // Walks a copy of the map because DestroyScene erases from it. Scenes go first, so their hooks
  // run while the templates still exist.
  for (auto& [handle, roots] : std::unordered_map<int, std::vector<GameObject*>>(roots_)) DestroyScene(handle);
  // Whatever is left is assets (templates) or detached; drop them without hooks.
  objects_.clear();
  roots_.clear();
  // These lists hold handles or raw pointers to what was just freed, so they are emptied too.
  // nextSeq_ is not reset, and later components still get higher numbers.
  pendingStart_.clear();
  updateList_.clear();
  updateIndex_.clear();
  updateHoles_ = 0;
  delayed_.clear();
  pendingDestroy_.clear();
  activeScene_ = 1;
  lastScene_ = 1;
}

}  // namespace engine
