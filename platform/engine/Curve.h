#pragma once
// Keyframed curves and colour gradients, authored in resource files.
#include <vector>

#include "platform/engine/Math.h"

namespace engine {

struct Keyframe {
  float time = 0, value = 0, inTangent = 0, outTangent = 0;
};

/// A Hermite curve through keys; clamped outside the first and last key.
class AnimationCurve {
 public:
  AnimationCurve() = default;
  explicit AnimationCurve(std::vector<Keyframe> keys);
  static AnimationCurve Linear(float t0, float v0, float t1, float v1);
  static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
  static AnimationCurve Constant(float t0, float t1, float v);
  float Evaluate(float time) const;
  const std::vector<Keyframe>& keys() const { return keys_; }
  void AddKey(Keyframe k);
  int length() const { return int(keys_.size()); }
  /// Time of the last key (0 when empty).
  float duration() const { return keys_.empty() ? 0.f : keys_.back().time; }

 private:
  std::vector<Keyframe> keys_;
};

struct GradientColorKey {
  Color color;
  float time = 0;
};
struct GradientAlphaKey {
  float alpha = 1;
  float time = 0;
};

/// Colour over 0..1, blended between keys.
class Gradient {
 public:
  Gradient() = default;
  Gradient(std::vector<GradientColorKey> colors, std::vector<GradientAlphaKey> alphas);
  Color Evaluate(float time) const;
  const std::vector<GradientColorKey>& colorKeys() const { return colors_; }
  const std::vector<GradientAlphaKey>& alphaKeys() const { return alphas_; }

 private:
  std::vector<GradientColorKey> colors_;
  std::vector<GradientAlphaKey> alphas_;
};

}  // namespace engine
