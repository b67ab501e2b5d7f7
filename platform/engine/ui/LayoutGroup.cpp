/*
 * Provides what concrete layout groups share: a registry of enabled groups, the list of children
 * to place, the totals reported to a parent, and the arithmetic for positioning a child. The
 * rebuilder collects children, has the subclass compute and place along each axis, then calls
 * RecordLayout. ChangedSinceLayout later compares the live state with that record, which catches
 * changes that nobody marked.
 */
#include "platform/engine/ui/LayoutGroup.h"

#include <algorithm>

#include "platform/engine/Reflection.h"
#include "platform/engine/ui/Immortal.h"
#include "platform/engine/ui/LayoutRebuilder.h"
#include "platform/engine/ui/LayoutUtility.h"
#include "platform/engine/ui/RectTransform.h"

namespace engine::ui {
namespace {

// Immortal storage keeps the list usable for groups whose destructors run during exit, after
// ordinary statics are gone.
std::vector<LayoutGroup*>& Registry() {
  static Immortal<std::vector<LayoutGroup*>> groups;
  return groups.get();
}

}  // namespace

LayoutGroup::LayoutGroup() = default;
// Removes the group even if OnDisable did not run, so no dangling pointer stays in the registry;
// when it is already absent, nothing is erased.
LayoutGroup::~LayoutGroup() {
  auto& all = Registry();
  all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

const std::vector<LayoutGroup*>& LayoutGroup::All() { return Registry(); }

void LayoutGroup::OnEnable() {
  auto& all = Registry();
  // The search keeps each group in the list once, however often it is enabled.
  if (std::find(all.begin(), all.end(), this) == all.end()) all.push_back(this);
  SetDirty();
}

void LayoutGroup::OnDisable() {
  auto& all = Registry();
  all.erase(std::remove(all.begin(), all.end(), this), all.end());
  // The parent's layout may have counted on this one's sizes.
  if (RectTransform* rt = rectTransform()) {
    if (auto* parent = dynamic_cast<RectTransform*>(rt->parent())) LayoutRebuilder::MarkLayoutForRebuild(parent);
  }
}

RectTransform* LayoutGroup::rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }

void LayoutGroup::SetDirty() { LayoutRebuilder::MarkLayoutForRebuild(rectTransform()); }

void LayoutGroup::SetPadding(const RectOffset& p) {
  padding_ = p;
  SetDirty();
}

void LayoutGroup::SetChildAlignment(TextAnchor a) {
  childAlignment_ = a;
  SetDirty();
}

// Skips children that are not RectTransforms, are inactive or ignore layout. ChangedSinceLayout
// repeats this filter, and the two must agree or a group would look changed every frame.
std::vector<RectTransform*> LayoutGroup::CollectChildren() const {
  std::vector<RectTransform*> out;
  if (!transform()) return out;
  for (Transform* t : transform()->children()) {
    auto* rt = dynamic_cast<RectTransform*>(t);
    if (rt && rt->gameObject()->activeInHierarchy() && !LayoutUtility::IgnoresLayout(*rt)) out.push_back(rt);
  }
  return out;
}

void LayoutGroup::CalculateLayoutInputHorizontal() { rectChildren_ = CollectChildren(); }

// Compares sizes exactly and children by identity and order, so swapping two siblings counts as a
// change. The recorded size starts at -1 by -1, so a group not yet laid out normally reports true.
bool LayoutGroup::ChangedSinceLayout() const {
  const RectTransform* rt = rectTransform();
  if (!rt) return false;
  const Rect r = rt->rect();
  if (r.width != laidOutSize_.x || r.height != laidOutSize_.y) return true;
  // Walked in place: this runs for every group every frame.
  size_t k = 0;
  for (Transform* t : transform()->children()) {
    auto* child = dynamic_cast<RectTransform*>(t);
    if (!child || !child->gameObject()->activeInHierarchy() || LayoutUtility::IgnoresLayout(*child)) continue;
    if (k >= laidOutChildren_.size() || laidOutChildren_[k] != child) return true;
    ++k;
  }
  // Catches children lost from the end: with A, B, C recorded and A, B present, k is 2 against 3.
  return k != laidOutChildren_.size();
}

// Records the list used for placing, not a fresh one, so a child added since then still shows up
// as a change.
void LayoutGroup::RecordLayout() {
  if (const RectTransform* rt = rectTransform()) laidOutSize_ = {rt->rect().width, rt->rect().height};
  laidOutChildren_.assign(rectChildren_.begin(), rectChildren_.end());
}

// Axis 0 is horizontal and 1 is vertical, here and in the other axis parameters.
void LayoutGroup::SetLayoutInputForAxis(float min, float preferred, float flexible, int axis) {
  totalMin_[axis] = min;
  totalPreferred_[axis] = preferred;
  totalFlexible_[axis] = flexible;
}

// Reads the anchor as a 3 by 3 grid, row by row, so it depends on the enum's order. Value 5 gives
// 5 % 3 = 2, so 1 (right), and 5 / 3 = 1, so 0.5 (middle).
float LayoutGroup::GetAlignmentOnAxis(int axis) const {
  const int a = static_cast<int>(childAlignment_);
  return axis == 0 ? (a % 3) * 0.5f : (a / 3) * 0.5f;
}

// Width 200, padding 10 on both sides and content 100 leave a surplus of 80; centred, the content
// starts at 10 + 40 = 50. Content too large makes the surplus negative and moves a centred start
// back. The group must have a RectTransform.
float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
  const float required = requiredSpaceWithoutPadding + (axis == 0 ? padding_.horizontal() : padding_.vertical());
  const Rect r = rectTransform()->rect();
  const float available = axis == 0 ? r.width : r.height;
  const float surplus = available - required;
  return (axis == 0 ? padding_.left : padding_.top) + surplus * GetAlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos) {
  SetChildAlongAxis(child, axis, pos, child->sizeDelta()[axis]);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos, float size) {
  // With both anchors on the same point, sizeDelta is the child's size itself, so the anchors are
  // set before the size.
  if (child->anchorMin() != Vector2(0, 1)) child->SetAnchorMin({0, 1});
  if (child->anchorMax() != Vector2(0, 1)) child->SetAnchorMax({0, 1});
  Vector2 sizeDelta = child->sizeDelta();
  if (sizeDelta[axis] != size) {
    sizeDelta[axis] = size;
    child->SetSizeDelta(sizeDelta);
  }
  // Read after the anchors and size are written, so the other axis keeps its current value. With
  // pos 10, size 40 and pivot 0.5, x becomes 30 and y becomes -30, as y points up.
  Vector2 anchored = child->anchoredPosition();
  const Vector2 pivot = child->pivot();
  // From the left edge going right, or from the top edge going down.
  anchored[axis] = axis == 0 ? pos + size * pivot.x : -pos - size * (1 - pivot.y);
  if (anchored != child->anchoredPosition()) child->SetAnchoredPosition(anchored);
}

ENGINE_REGISTER_RECORD(RectOffset, [](auto& r) {
  r.Field("left", &RectOffset::left)
      .Field("right", &RectOffset::right)
      .Field("top", &RectOffset::top)
      .Field("bottom", &RectOffset::bottom);
});
ENGINE_REGISTER_COMPONENT(LayoutGroup, [](auto& t) {
  t.Custom(
       "padding",
       [](LayoutGroup& g, const nlohmann::json& j, LoadContext& ctx) {
         // Starts from the current padding, so a side that Read leaves untouched keeps its value.
         RectOffset p = g.padding();
         FieldCodec<RectOffset>::Read(p, j, ctx);
         g.SetPadding(p);
       },
       [](LayoutGroup& d, const LayoutGroup& s, CloneContext&) { d.SetPadding(s.padding()); })
      .Custom(
          "childAlignment",
          [](LayoutGroup& g, const nlohmann::json& j, LoadContext& ctx) {
            TextAnchor a{};
            FieldCodec<TextAnchor>::Read(a, j, ctx);
            g.SetChildAlignment(a);
          },
          [](LayoutGroup& d, const LayoutGroup& s, CloneContext&) { d.SetChildAlignment(s.childAlignment()); });
});

}  // namespace engine::ui
