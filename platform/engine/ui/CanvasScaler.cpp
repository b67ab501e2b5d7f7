/*
 * Turns a screen size into the factor that Canvas applies to a root canvas, using the ratios of
 * the screen to the reference size.
 */
#include "platform/engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Reflection.h"

namespace engine::ui {

float CanvasScaler::ScaleFactorFor(float width, float height) const {
  // A zero or negative size would break the divisions and logarithms below, so the fixed factor is
  // used instead.
  if (uiScaleMode == ScaleMode::ConstantPixelSize || referenceResolution.x <= 0 || referenceResolution.y <= 0 ||
      width <= 0 || height <= 0) {
    return scaleFactor;
  }
  const float byWidth = width / referenceResolution.x;
  const float byHeight = height / referenceResolution.y;
  // With a 750 x 1334 reference on a 1500 x 1334 screen the ratios are 2 and 1: Expand gives 1,
  // Shrink gives 2, and a match of 0.5 gives about 1.41.
  switch (screenMatchMode) {
    case ScreenMatchMode::Expand:
      return std::min(byWidth, byHeight);
    case ScreenMatchMode::Shrink:
      return std::max(byWidth, byHeight);
    case ScreenMatchMode::MatchWidthOrHeight:
      break;
  }
  // Blend in log space, so a half match of 2x and 0.5x is 1x.
  const float t = std::clamp(matchWidthOrHeight, 0.f, 1.f);
  return std::exp2(std::log2(byWidth) * (1 - t) + std::log2(byHeight) * t);
}

ENGINE_REGISTER_ENUM(CanvasScaler::ScaleMode, {{"ConstantPixelSize", 0}, {"ScaleWithScreenSize", 1}});
ENGINE_REGISTER_ENUM(CanvasScaler::ScreenMatchMode, {{"MatchWidthOrHeight", 0}, {"Expand", 1}, {"Shrink", 2}});
ENGINE_REGISTER_COMPONENT(CanvasScaler, [](auto& t) {
  t.Field("uiScaleMode", &CanvasScaler::uiScaleMode)
      .Field("referenceResolution", &CanvasScaler::referenceResolution)
      .Field("screenMatchMode", &CanvasScaler::screenMatchMode)
      .Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight)
      .Field("scaleFactor", &CanvasScaler::scaleFactor);
});

}  // namespace engine::ui
