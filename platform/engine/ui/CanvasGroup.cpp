/*
 * Combines the settings of the groups on an object and its ancestors afresh on each call: alphas
 * multiply, and a flag must be true in every group visited. With no enabled group the results are
 * 1 and true.
 */
#include "platform/engine/ui/CanvasGroup.h"

#include "platform/engine/Reflection.h"
#include "platform/engine/Transform.h"

namespace engine::ui {
namespace {

// Visits the enabled groups from the object upwards until one ignores its parents.
template <class F>
void ForGroups(const Component& component, F&& visit) {
  for (Transform* t = component.transform(); t; t = t->parent()) {
    bool stop = false;
    for (CanvasGroup* g : t->gameObject()->GetComponents<CanvasGroup>()) {
      if (!g->enabled()) continue;
      visit(*g);
      // Acted on after the loop, so the group that sets the flag and the other enabled groups on
      // its object still count.
      stop = stop || g->ignoreParentGroups;
    }
    if (stop) return;
  }
}

}  // namespace

float CanvasGroup::AlphaFor(const Component& component) {
  float a = 1;
  // Two nested groups with alpha 0.5 give 0.25.
  ForGroups(component, [&](const CanvasGroup& g) { a *= g.alpha; });
  return a;
}

bool CanvasGroup::InteractableFor(const Component& component) {
  bool on = true;
  ForGroups(component, [&](const CanvasGroup& g) { on = on && g.interactable; });
  return on;
}

bool CanvasGroup::BlocksRaycastsFor(const Component& component) {
  bool on = true;
  ForGroups(component, [&](const CanvasGroup& g) { on = on && g.blocksRaycasts; });
  return on;
}

ENGINE_REGISTER_COMPONENT(CanvasGroup, [](auto& t) {
  t.Field("alpha", &CanvasGroup::alpha)
      .Field("interactable", &CanvasGroup::interactable)
      .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
      .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
});

}  // namespace engine::ui
