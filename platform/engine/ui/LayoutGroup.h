#pragma once
// The base of layout groups: padding, child alignment, the children it places, and the sizes it
// reports to its own parent.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/ui/ILayoutElement.h"
#include "platform/engine/ui/TextLayout.h"

namespace engine::ui {

class RectTransform;

struct RectOffset {
  int left = 0, right = 0, top = 0, bottom = 0;
  int horizontal() const { return left + right; }
  int vertical() const { return top + bottom; }
  bool operator==(const RectOffset&) const = default;
};

class LayoutGroup : public Component, public ILayoutElement {
 public:
  LayoutGroup();
  ~LayoutGroup() override;

  const RectOffset& padding() const { return padding_; }
  void SetPadding(const RectOffset& p);
  TextAnchor childAlignment() const { return childAlignment_; }
  void SetChildAlignment(TextAnchor a);

  float minWidth() const override { return totalMin_[0]; }
  float preferredWidth() const override { return totalPreferred_[0]; }
  float flexibleWidth() const override { return totalFlexible_[0]; }
  float minHeight() const override { return totalMin_[1]; }
  float preferredHeight() const override { return totalPreferred_[1]; }
  float flexibleHeight() const override { return totalFlexible_[1]; }

  /// Collects the children to place, then computes this group's sizes (children's are known).
  virtual void CalculateLayoutInputHorizontal();
  virtual void CalculateLayoutInputVertical() = 0;
  /// Places and sizes the children along one axis.
  virtual void SetLayoutHorizontal() = 0;
  virtual void SetLayoutVertical() = 0;

  /// Active children that take part in the layout, in child order (as last collected).
  const std::vector<RectTransform*>& rectChildren() const { return rectChildren_; }
  /// Collects them again.
  void RefreshChildren() { rectChildren_ = CollectChildren(); }
  RectTransform* rectTransform() const;
  /// Asks for a rebuild at the next layout step.
  void SetDirty();
  /// True when the group's size or its set of children changed since it was last laid out.
  bool ChangedSinceLayout() const;
  /// Notes the state the last layout was made for.
  void RecordLayout();

  /// Enabled groups of active objects.
  static const std::vector<LayoutGroup*>& All();

  void OnEnable() override;
  void OnDisable() override;
  void OnTransformChildrenChanged() override { SetDirty(); }

 protected:
  void SetLayoutInputForAxis(float min, float preferred, float flexible, int axis);
  float GetTotalMinSize(int axis) const { return totalMin_[axis]; }
  float GetTotalPreferredSize(int axis) const { return totalPreferred_[axis]; }
  float GetTotalFlexibleSize(int axis) const { return totalFlexible_[axis]; }
  /// Where content of `requiredSpaceWithoutPadding` starts along `axis` under the alignment.
  float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
  /// 0, 0.5 or 1: left/centre/right, or upper/middle/lower.
  float GetAlignmentOnAxis(int axis) const;
  /// Pins the child to the parent's upper-left corner at `pos` (from the left or the top).
  void SetChildAlongAxis(RectTransform* child, int axis, float pos);
  void SetChildAlongAxis(RectTransform* child, int axis, float pos, float size);
  std::vector<RectTransform*> CollectChildren() const;

 private:
  RectOffset padding_;
  TextAnchor childAlignment_ = TextAnchor::UpperLeft;
  float totalMin_[2] = {0, 0};
  float totalPreferred_[2] = {0, 0};
  float totalFlexible_[2] = {0, 0};
  std::vector<RectTransform*> rectChildren_;
  Vector2 laidOutSize_{-1, -1};
  std::vector<const RectTransform*> laidOutChildren_;
};

}  // namespace engine::ui
