/*
 * Computes layout width as aspect ratio times 1334; ratios below 0.565 and non-positive heights
 * give 750.
 */
#include "data/GameConfig.h"

#include "platform/engine/Input.h"

float GameConfig::realScreenWidth() {
  return RealScreenWidthFor(engine::Input::screenWidth(), engine::Input::screenHeight());
}

float GameConfig::RealScreenWidthFor(int width, int height) {
  float ratio = height > 0 ? float(width) / float(height) : 0.f;
  if (ratio < 0.565f) return 750.f;
  return ratio * 1334.f;
}
