#pragma once
// Scene-wide lighting: the ambient light added to every lit surface.
#include "platform/engine/Math.h"

namespace engine {

class RenderSettings {
 public:
  static Color ambientLight();
  static void SetAmbientLight(const Color& c);
  static float ambientIntensity();
  static void SetAmbientIntensity(float i);
};

}  // namespace engine
