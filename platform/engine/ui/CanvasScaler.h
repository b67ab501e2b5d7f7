#pragma once
// Scales a root canvas with the screen: constant pixels, or a reference resolution matched by
// width, height or a blend of the two.
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace engine::ui {

class CanvasScaler : public Component {
 public:
  enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
  enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

  /// The scale factor for a screen of `width` x `height` pixels.
  float ScaleFactorFor(float width, float height) const;

  ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
  Vector2 referenceResolution{750, 1334};
  ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
  /// 0 matches the width, 1 the height; between blends them logarithmically.
  float matchWidthOrHeight = 0;
  /// For ConstantPixelSize.
  float scaleFactor = 1;
};

}  // namespace engine::ui
