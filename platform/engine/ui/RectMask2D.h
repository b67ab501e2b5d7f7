#pragma once
// Clips its children to its own rectangle: outside it nothing below is drawn or touched.
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace engine::ui {

class Graphic;

class RectMask2D : public Component {
 public:
  /// True when the screen point is inside this mask's rectangle.
  bool Contains(Vector2 screen) const;
  /// False when a mask above `graphic` (a RectMask2D, or a Mask on another object) hides the point.
  static bool Reveals(const Graphic& graphic, Vector2 screen);
};

}  // namespace engine::ui
