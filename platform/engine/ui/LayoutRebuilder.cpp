/*
 * Queues layout roots and rebuilds them in a batch. MarkLayoutForRebuild climbs to the outermost
 * group affected and queues it once; RebuildDirty adds groups that changed unmarked, sorts the
 * roots and runs each through ForceRebuildLayoutImmediate. A rebuild makes two passes per axis:
 * sizes are gathered from the leaves up, then handed out from the root down.
 */
#include "platform/engine/ui/LayoutRebuilder.h"

#include <algorithm>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/ContentSizeFitter.h"
#include "platform/engine/ui/Immortal.h"
#include "platform/engine/ui/LayoutGroup.h"
#include "platform/engine/ui/RectTransform.h"

namespace engine::ui {
namespace {

struct State {
  // Held as Ref, and checked for null at rebuild time, because an object can go away while queued.
  std::vector<Ref<RectTransform>> dirty;
  uint64_t rebuilds = 0;
};

State& S() {
  static Immortal<State> state;
  return state.get();
}

// Walked in place (no lists made): these run for every element of every rebuild.
template <class T>
T* Enabled(const RectTransform* rt) {
  // The first enabled match in component order wins.
  for (const auto& c : rt->gameObject()->components()) {
    if (auto* t = dynamic_cast<T*>(c.get()); t && t->isActiveAndEnabled()) return t;
  }
  return nullptr;
}

LayoutGroup* GroupOf(const RectTransform* rt) { return Enabled<LayoutGroup>(rt); }
ContentSizeFitter* FitterOf(const RectTransform* rt) { return Enabled<ContentSizeFitter>(rt); }

// Sizes bottom-up: children's groups first, then this one's.
void Calculate(RectTransform* rt, int axis) {
  LayoutGroup* group = GroupOf(rt);
  if (!group) return;
  // The recursion below needs the current children before the group's own horizontal step; the
  // vertical pass reuses that list.
  if (axis == 0) group->RefreshChildren();
  for (RectTransform* child : group->rectChildren()) Calculate(child, axis);
  if (axis == 0) group->CalculateLayoutInputHorizontal();
  else group->CalculateLayoutInputVertical();
}

// Sizes and places top-down: this object's fitter, then its group's children, then below.
void Control(RectTransform* rt, int axis) {
  ContentSizeFitter* fitter = FitterOf(rt);
  LayoutGroup* group = GroupOf(rt);
  if (!fitter && !group) return;
  if (fitter) axis == 0 ? fitter->SetLayoutHorizontal() : fitter->SetLayoutVertical();
  if (group) {
    axis == 0 ? group->SetLayoutHorizontal() : group->SetLayoutVertical();
    // Recorded after the vertical step, when both axes of this group have been set.
    if (axis == 1) group->RecordLayout();
  }
  // Visits active children that ignore layout too, since they may carry a fitter or group of their
  // own. An object with neither ends the descent.
  for (Transform* t : rt->children()) {
    auto* child = dynamic_cast<RectTransform*>(t);
    if (child && child->gameObject()->activeInHierarchy()) Control(child, axis);
  }
}

int Depth(const Transform* t) {
  int d = 0;
  for (; t; t = t->parent()) ++d;
  return d;
}

}  // namespace

void LayoutRebuilder::MarkLayoutForRebuild(RectTransform* rect) {
  if (!rect) return;
  RectTransform* root = rect;
  // Climbs while the parent has an enabled group: marking a label inside group B inside group A
  // queues A.
  while (auto* parent = dynamic_cast<RectTransform*>(root->parent())) {
    if (!GroupOf(parent)) break;
    root = parent;
  }
  // With no group above and no group or fitter here, there is nothing to lay out.
  if (root == rect && !GroupOf(rect) && !FitterOf(rect)) return;
  auto& dirty = S().dirty;
  for (const auto& d : dirty) {
    if (d.get() == root) return;
  }
  dirty.emplace_back(root);
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* root) {
  if (!root) return;
  // Widths first: heights (wrapped text) depend on them.
  Calculate(root, 0);
  Control(root, 0);
  Calculate(root, 1);
  Control(root, 1);
  ++S().rebuilds;
}

void LayoutRebuilder::RebuildDirty() {
  for (LayoutGroup* g : LayoutGroup::All()) {
    if (g->isActiveAndEnabled() && g->ChangedSinceLayout()) MarkLayoutForRebuild(g->rectTransform());
  }
  // Taken out before rebuilding, so marks made during the rebuild go into the emptied queue and
  // wait for the next call.
  auto dirty = std::move(S().dirty);
  S().dirty.clear();
  // Outer layouts first, so inner ones see their final size.
  std::vector<RectTransform*> roots;
  for (const auto& d : dirty) {
    // Inactive roots are dropped rather than kept; a LayoutGroup marks itself again in OnEnable.
    if (RectTransform* rt = d.get(); rt && rt->gameObject()->activeInHierarchy()) roots.push_back(rt);
  }
  std::stable_sort(roots.begin(), roots.end(),
                   [](const RectTransform* a, const RectTransform* b) { return Depth(a) < Depth(b); });
  for (RectTransform* rt : roots) ForceRebuildLayoutImmediate(rt);
}

uint64_t LayoutRebuilder::rebuildCount() { return S().rebuilds; }

// Drops pending roots but leaves the rebuild count running.
void LayoutRebuilder::Reset() { S().dirty.clear(); }

namespace {
// The variable exists so that the hook is registered during static initialisation.
[[maybe_unused]] const bool kReset = Engine::AddResetHook([] { LayoutRebuilder::Reset(); });
}  // namespace

}  // namespace engine::ui
