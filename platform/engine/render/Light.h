#pragma once
// A light source; the renderer lights each object with one directional light (along its +Z): the
// one kept for the fewest layers among those whose culling mask takes the object's layer.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace engine {

enum class LightType { Spot = 0, Directional = 1, Point = 2 };
enum class LightShadows { None = 0, Hard = 1, Soft = 2 };

class Light : public Component {
 public:
  ~Light() override;
  /// The first enabled directional light, or nullptr.
  static Light* main();
  static std::vector<Light*> allLights();
  /// The enabled directional light that lights `layer`: of those whose culling mask takes it,
  /// the one whose mask takes the fewest layers (a light kept for a stage wins over the sun),
  /// the first enabled on a tie; nullptr when none takes it.
  static Light* ForLayer(int layer);

  LightType type() const { return type_; }
  void SetType(LightType t) { type_ = t; }
  const Color& color() const { return color_; }
  void SetColor(const Color& c) { color_ = c; }
  float intensity() const { return intensity_; }
  void SetIntensity(float i) { intensity_ = i; }
  LightShadows shadows() const { return shadows_; }
  void SetShadows(LightShadows s) { shadows_ = s; }
  int cullingMask() const { return cullingMask_; }
  void SetCullingMask(int m) { cullingMask_ = m; }
  /// The direction the light travels, in world space.
  Vector3 direction() const;

  void OnEnable() override;
  void OnDisable() override;

  LightType type_ = LightType::Directional;
  Color color_ = Color::white();
  float intensity_ = 1;
  LightShadows shadows_ = LightShadows::None;
  int cullingMask_ = -1;
};

}  // namespace engine
