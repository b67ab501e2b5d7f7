#pragma once
// Clips its children to the shape of the graphic on its object (drawn with a stencil; touches are
// clipped to the graphic's rectangle). The mask graphic itself may be hidden.
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace engine::ui {

class Mask : public Component {
 public:
  ~Mask() override;
  /// Live masks are listed (LiveList<Mask>): the renderer draws a frame showing one where a
  /// stencil buffer is.
  void OnEnable() override;
  void OnDisable() override;
  bool showMaskGraphic() const { return showMaskGraphic_; }
  void SetShowMaskGraphic(bool on) { showMaskGraphic_ = on; }
  /// True when the screen point is inside the mask's rectangle.
  bool Contains(Vector2 screen) const;

 private:
  bool showMaskGraphic_ = true;
};

}  // namespace engine::ui
