/*
 * Holds sizes that layout code reads through the ILayoutElement getters, plus a flag for opting
 * out. Writing a value stores it and requests a rebuild; nothing is resized here.
 */
#pragma once
// Overrides the layout sizes of its object (any value left at -1 is not overridden), or takes it
// out of its parent's layout group.
#include "platform/engine/Component.h"
#include "platform/engine/ui/ILayoutElement.h"

namespace engine::ui {

class LayoutElement : public Component, public ILayoutElement {
 public:
  float minWidth() const override { return minWidth_; }
  float preferredWidth() const override { return preferredWidth_; }
  float flexibleWidth() const override { return flexibleWidth_; }
  float minHeight() const override { return minHeight_; }
  float preferredHeight() const override { return preferredHeight_; }
  float flexibleHeight() const override { return flexibleHeight_; }
  int layoutPriority() const override { return layoutPriority_; }
  bool ignoreLayout() const { return ignoreLayout_; }

  void SetMinWidth(float v) { Set(minWidth_, v); }
  void SetPreferredWidth(float v) { Set(preferredWidth_, v); }
  void SetFlexibleWidth(float v) { Set(flexibleWidth_, v); }
  void SetMinHeight(float v) { Set(minHeight_, v); }
  void SetPreferredHeight(float v) { Set(preferredHeight_, v); }
  void SetFlexibleHeight(float v) { Set(flexibleHeight_, v); }
  void SetLayoutPriority(int v);
  void SetIgnoreLayout(bool v);

  void OnEnable() override;
  void OnDisable() override;

 private:
  // Takes one of the size fields below by reference, stores the value and marks the layout.
  // Writing a field directly would leave the old layout on screen.
  void Set(float& field, float v);
  // Zero is a real override, for example a minimum width of 0, so "not set" needs the negative
  // value.
  float minWidth_ = -1, preferredWidth_ = -1, flexibleWidth_ = -1;
  float minHeight_ = -1, preferredHeight_ = -1, flexibleHeight_ = -1;
  int layoutPriority_ = 1;
  bool ignoreLayout_ = false;
};

}  // namespace engine::ui
