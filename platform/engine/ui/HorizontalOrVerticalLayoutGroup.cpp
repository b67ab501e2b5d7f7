/*
 * Measures a row or column of children and then shares out the space among them. Axis 0 is width
 * and axis 1 is height, also as the index into the control and expand flags. CalcAlongAxis stores
 * the group's totals for one axis and SetChildrenAlongAxis reads them back along the line of
 * children, so measuring has to come first. Both take each child's figures from GetChildSizes,
 * which keeps the measured and the placed sizes in agreement.
 */
#include "platform/engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

#include "platform/engine/Reflection.h"
#include "platform/engine/ui/LayoutUtility.h"
#include "platform/engine/ui/RectTransform.h"

namespace engine::ui {

void HorizontalOrVerticalLayoutGroup::SetSpacing(float s) {
  spacing_ = s;
  SetDirty();
}
void HorizontalOrVerticalLayoutGroup::SetChildForceExpandWidth(bool on) {
  forceExpand_[0] = on;
  SetDirty();
}
void HorizontalOrVerticalLayoutGroup::SetChildForceExpandHeight(bool on) {
  forceExpand_[1] = on;
  SetDirty();
}
void HorizontalOrVerticalLayoutGroup::SetChildControlWidth(bool on) {
  control_[0] = on;
  SetDirty();
}
void HorizontalOrVerticalLayoutGroup::SetChildControlHeight(bool on) {
  control_[1] = on;
  SetDirty();
}

void HorizontalOrVerticalLayoutGroup::SetReverseArrangement(bool on) {
  reverse_ = on;
  SetDirty();
}

void HorizontalOrVerticalLayoutGroup::GetChildSizes(RectTransform* child, int axis, float& min, float& preferred,
                                                    float& flexible) const {
  // A child whose size is not controlled counts with the size it has, as both minimum and
  // preferred, so it cannot be squeezed or stretched.
  if (!control_[axis]) {
    min = child->sizeDelta()[axis];
    preferred = min;
    flexible = 0;
  } else {
    LayoutUtility::GetSizes(*child, axis, min, preferred, flexible);
  }
  // Forced expansion gives each child a weight of at least 1 in sharing the surplus; a child that
  // asks for 3 keeps 3.
  if (forceExpand_[axis]) flexible = std::max(flexible, 1.f);
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
  const float combinedPadding = static_cast<float>(axis == 0 ? padding().horizontal() : padding().vertical());
  float totalMin = combinedPadding, totalPreferred = combinedPadding, totalFlexible = 0;
  // True when this axis runs across the line of children: the width of a column or the height of a
  // row.
  const bool alongOtherAxis = isVertical ^ (axis == 1);
  for (RectTransform* child : rectChildren()) {
    float min, preferred, flexible;
    GetChildSizes(child, axis, min, preferred, flexible);
    if (alongOtherAxis) {
      // Across the line the largest child decides. The padding goes in with each child because
      // these are maximums, not sums.
      totalMin = std::max(min + combinedPadding, totalMin);
      totalPreferred = std::max(preferred + combinedPadding, totalPreferred);
      totalFlexible = std::max(flexible, totalFlexible);
    } else {
      // Along the line sizes add up, each with a spacing after it. Children of 50 and 70 with
      // spacing 10 and padding 20 come to 20 + 60 + 80 = 160, and 150 once the last spacing is
      // removed below.
      totalMin += min + spacing_;
      totalPreferred += preferred + spacing_;
      totalFlexible += flexible;
    }
  }
  // An empty group added no spacing, so it has none to take back.
  if (!alongOtherAxis && !rectChildren().empty()) {
    totalMin -= spacing_;
    totalPreferred -= spacing_;
  }
  // An element may report a preferred size below its minimum; the total must not, or the
  // interpolation when placing would run backwards.
  totalPreferred = std::max(totalMin, totalPreferred);
  SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
  const Rect r = rectTransform()->rect();
  const float size = axis == 0 ? r.width : r.height;
  const bool alongOtherAxis = isVertical ^ (axis == 1);
  const float padding = static_cast<float>(axis == 0 ? this->padding().horizontal() : this->padding().vertical());
  if (alongOtherAxis) {
    const float innerSize = size - padding;
    for (RectTransform* child : rectChildren()) {
      float min, preferred, flexible;
      GetChildSizes(child, axis, min, preferred, flexible);
      // A child with no flexible size stops growing at its preferred size. With an inner size of
      // 180, a minimum of 50 and a preferred size of 100 it gets 100; with a flexible size it gets
      // 180.
      const float required = std::clamp(innerSize, min, flexible > 0 ? size : preferred);
      const float start = GetStartOffset(axis, required);
      if (control_[axis]) {
        SetChildAlongAxis(child, axis, start, required);
      } else {
        // The child keeps its own size and is aligned within the space it was allotted: 180
        // allotted, 100 wide and alignment 0.5 shift it by 40.
        const float offsetInCell = (required - child->sizeDelta()[axis]) * GetAlignmentOnAxis(axis);
        SetChildAlongAxis(child, axis, start + offsetInCell);
      }
    }
    return;
  }
  float pos = static_cast<float>(axis == 0 ? this->padding().left : this->padding().top);
  float itemFlexibleMultiplier = 0;
  const float surplus = size - GetTotalPreferredSize(axis);
  // Room beyond the preferred total either moves the whole line by its alignment, when nobody is
  // flexible, or is divided by weight: 100 spare over a total weight of 2 gives 50 per unit. The
  // stored total includes padding, so that is subtracted before asking for the start offset.
  if (surplus > 0) {
    if (GetTotalFlexibleSize(axis) == 0) pos = GetStartOffset(axis, GetTotalPreferredSize(axis) - padding);
    else if (GetTotalFlexibleSize(axis) > 0) itemFlexibleMultiplier = surplus / GetTotalFlexibleSize(axis);
  }
  float minMaxLerp = 0;
  // Says how far every child grows from minimum towards preferred. A size of 150 between totals of
  // 100 and 200 gives 0.5. Below the minimum it stays 0, so children keep their minimum and run
  // past the edge. Equal totals are skipped to avoid dividing by zero.
  if (GetTotalMinSize(axis) != GetTotalPreferredSize(axis)) {
    minMaxLerp = std::clamp((size - GetTotalMinSize(axis)) / (GetTotalPreferredSize(axis) - GetTotalMinSize(axis)),
                            0.f, 1.f);
  }
  const auto& children = rectChildren();
  for (std::size_t i = 0; i < children.size(); ++i) {
    // Reversing only changes which child is taken next; positions still advance from the left or
    // top.
    RectTransform* child = children[reverse_ ? children.size() - 1 - i : i];
    float min, preferred, flexible;
    GetChildSizes(child, axis, min, preferred, flexible);
    const float childSize = min + (preferred - min) * minMaxLerp + flexible * itemFlexibleMultiplier;
    if (control_[axis]) {
      SetChildAlongAxis(child, axis, pos, childSize);
    } else {
      const float offsetInCell = (childSize - child->sizeDelta()[axis]) * GetAlignmentOnAxis(axis);
      SetChildAlongAxis(child, axis, pos + offsetInCell);
    }
    // Advances by the allotted size even when the child kept its own, so its share of the surplus
    // stays as space around it.
    pos += childSize + spacing_;
  }
}

namespace {
// Values that are loaded or cloned pass through the setter, so each one also marks the layout
// dirty.
template <class V, class Builder>
void Property(Builder& t, const char* name, V (HorizontalOrVerticalLayoutGroup::*get)() const,
              void (HorizontalOrVerticalLayoutGroup::*set)(V)) {
  t.Custom(
      name,
      [set](HorizontalOrVerticalLayoutGroup& c, const nlohmann::json& j, LoadContext& ctx) {
        V v{};
        FieldCodec<V>::Read(v, j, ctx);
        (c.*set)(v);
      },
      [get, set](HorizontalOrVerticalLayoutGroup& d, const HorizontalOrVerticalLayoutGroup& s, CloneContext&) {
        (d.*set)((s.*get)());
      });
}
}  // namespace

ENGINE_REGISTER_COMPONENT(HorizontalOrVerticalLayoutGroup, [](auto& t) {
  t.template Base<LayoutGroup>();
  using G = HorizontalOrVerticalLayoutGroup;
  Property<float>(t, "spacing", &G::spacing, &G::SetSpacing);
  Property<bool>(t, "childForceExpandWidth", &G::childForceExpandWidth, &G::SetChildForceExpandWidth);
  Property<bool>(t, "childForceExpandHeight", &G::childForceExpandHeight, &G::SetChildForceExpandHeight);
  Property<bool>(t, "childControlWidth", &G::childControlWidth, &G::SetChildControlWidth);
  Property<bool>(t, "childControlHeight", &G::childControlHeight, &G::SetChildControlHeight);
  Property<bool>(t, "reverseArrangement", &G::reverseArrangement, &G::SetReverseArrangement);
});

}  // namespace engine::ui
