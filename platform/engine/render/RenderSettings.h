#pragma once
// Scene-wide look: the ambient light added to every lit surface, the sky's colours and fog. A scene
// file sets them under "renderSettings" (docs/resources-3d.md); a scene without it gets the defaults.
#include "platform/engine/Math.h"

namespace engine {

enum class FogMode { Linear = 1, Exponential = 2, ExponentialSquared = 3 };

class RenderSettings {
 public:
  static Color ambientLight();
  static void SetAmbientLight(const Color& c);
  static float ambientIntensity();
  static void SetAmbientIntensity(float i);
  /// The sky a camera clearing to "Skybox" shows: straight up, at the horizon, and below it.
  static Color skyZenith();
  static Color skyHorizon();
  static Color skyGround();
  static void SetSky(const Color& zenith, const Color& horizon, const Color& ground);
  /// Fog over lit and unlit meshes, by distance from the camera.
  static bool fog();
  static void SetFog(bool on);
  static Color fogColor();
  static void SetFogColor(const Color& c);
  static FogMode fogMode();
  static void SetFogMode(FogMode m);
  static float fogDensity();
  static void SetFogDensity(float d);
  static float fogStartDistance();
  static float fogEndDistance();
  static void SetFogDistances(float start, float end);
  /// Back to the defaults (each scene load starts from these).
  static void Reset();
};

}  // namespace engine
