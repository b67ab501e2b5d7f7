#pragma once
// Routes pointer events to the UI: per pointer id, to the topmost raycast target, bubbling to the
// nearest handler. The release goes to the object that took the press; enter and exit follow the
// pointer even while it is held; a drag starts once the pointer moves past a threshold.
#include <functional>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/ui/PointerEventData.h"

namespace engine::ui {

class Graphic;

class EventSystem {
 public:
  /// Routes this frame's pointer events (the frame loop does this in its input step).
  static void Process();
  /// Routes one event now.
  static void Handle(const InputEvent& event);

  /// Every raycast target under a screen point, topmost first (canvas groups that do not block
  /// raycasts let touches through; masks hide what lies outside them).
  static std::vector<RaycastResult> RaycastAll(Vector2 screen);
  /// True when the pointer (any pointer for -1) is over a UI raycast target.
  static bool IsPointerOverGameObject(int pointerId = -1);

  /// Pixels a pressed pointer must move before a drag begins.
  static int pixelDragThreshold();
  static void SetPixelDragThreshold(int pixels);

  /// The selected object (a focused input field), or null.
  static GameObject* currentSelectedGameObject();
  static void SetSelectedGameObject(GameObject* go);

  /// Forgets pointers and selection (the engine resets between tests).
  static void Reset();

  /// The nearest object from `go` upwards with an enabled component implementing H.
  template <class H>
  static GameObject* GetEventHandler(GameObject* go) {
    for (GameObject* o = go; o; o = Parent(o)) {
      if (HasHandler<H>(o)) return o;
    }
    return nullptr;
  }
  /// Calls `fn` on each enabled component of `go` implementing H; false when there was none.
  template <class H, class F>
  static bool Execute(GameObject* go, F&& fn) {
    if (!go) return false;
    bool any = false;
    // Copy first: a handler may add or remove components.
    std::vector<Ref<Component>> targets;
    for (const auto& c : go->components()) {
      if (dynamic_cast<H*>(c.get()) && c->isActiveAndEnabled()) targets.emplace_back(c.get());
    }
    for (const auto& ref : targets) {
      if (Component* c = ref.get()) {
        any = true;
        Guard(c, [&] { fn(*dynamic_cast<H*>(c)); });
      }
    }
    return any;
  }
  /// Execute on the nearest handler from `go` upwards; returns the object that handled it.
  template <class H, class F>
  static GameObject* ExecuteHierarchy(GameObject* go, F&& fn) {
    GameObject* target = GetEventHandler<H>(go);
    if (target) Execute<H>(target, fn);
    return target;
  }

 private:
  template <class H>
  static bool HasHandler(GameObject* go) {
    for (const auto& c : go->components()) {
      if (dynamic_cast<H*>(c.get()) && c->isActiveAndEnabled()) return true;
    }
    return false;
  }
  static GameObject* Parent(GameObject* go);
  static void Guard(Component* c, const std::function<void()>& fn);
};

}  // namespace engine::ui
