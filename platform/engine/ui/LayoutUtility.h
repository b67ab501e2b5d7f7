#pragma once
// Reads the layout sizes of an element from its ILayoutElement components.
namespace engine::ui {

class RectTransform;

class LayoutUtility {
 public:
  /// axis 0 is horizontal, 1 vertical.
  static float GetMinSize(const RectTransform& rect, int axis);
  /// At least the minimum size.
  static float GetPreferredSize(const RectTransform& rect, int axis);
  static float GetFlexibleSize(const RectTransform& rect, int axis);
  /// All three in one pass over the object's components (what layout groups ask for).
  static void GetSizes(const RectTransform& rect, int axis, float& min, float& preferred, float& flexible);
  /// True when a LayoutElement on the object asks layout groups to leave it alone.
  static bool IgnoresLayout(const RectTransform& rect);
};

}  // namespace engine::ui
