#pragma once
// Lays children out in a row or a column: spacing, whether the group controls and expands
// their sizes, and whether the order runs backwards.
#include "platform/engine/ui/LayoutGroup.h"

namespace engine::ui {

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  float spacing() const { return spacing_; }
  void SetSpacing(float s);
  bool childForceExpandWidth() const { return forceExpand_[0]; }
  void SetChildForceExpandWidth(bool on);
  bool childForceExpandHeight() const { return forceExpand_[1]; }
  void SetChildForceExpandHeight(bool on);
  bool childControlWidth() const { return control_[0]; }
  void SetChildControlWidth(bool on);
  bool childControlHeight() const { return control_[1]; }
  void SetChildControlHeight(bool on);
  /// Places the last child first: a column then grows from its lower end in child order.
  bool reverseArrangement() const { return reverse_; }
  void SetReverseArrangement(bool on);

 protected:
  void CalcAlongAxis(int axis, bool isVertical);
  void SetChildrenAlongAxis(int axis, bool isVertical);

 private:
  void GetChildSizes(RectTransform* child, int axis, float& min, float& preferred, float& flexible) const;
  float spacing_ = 0;
  bool forceExpand_[2] = {true, true};
  bool control_[2] = {false, false};
  bool reverse_ = false;
};

}  // namespace engine::ui
