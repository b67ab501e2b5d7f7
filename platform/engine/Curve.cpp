/*
 * Evaluates keyframed curves and colour gradients. Both keep their keys sorted by time from
 * construction on, and evaluation relies on that order: it clamps to the end keys, then finds the
 * pair around the requested time and blends them. An empty curve gives 0 and an empty gradient
 * opaque white.
 */
#include "platform/engine/Curve.h"

#include <algorithm>

namespace engine {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
  // Stable, so keys sharing a time keep their given order and form a step from the first to the
  // last of them.
  std::stable_sort(keys_.begin(), keys_.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
  // Tangents equal to the slope make the Hermite blend a straight line; equal times would divide
  // by zero.
  float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.f;
  return AnimationCurve({{t0, v0, 0, slope}, {t1, v1, slope, 0}});
}
AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
  return AnimationCurve({{t0, v0, 0, 0}, {t1, v1, 0, 0}});
}
AnimationCurve AnimationCurve::Constant(float t0, float t1, float v) {
  return AnimationCurve({{t0, v, 0, 0}, {t1, v, 0, 0}});
}

void AnimationCurve::AddKey(Keyframe k) {
  auto it = std::upper_bound(keys_.begin(), keys_.end(), k.time,
                             [](float t, const Keyframe& key) { return t < key.time; });
  keys_.insert(it, k);
}

float AnimationCurve::Evaluate(float time) const {
  if (keys_.empty()) return 0;
  if (time <= keys_.front().time) return keys_.front().value;
  if (time >= keys_.back().time) return keys_.back().value;
  // The two clamps above guarantee a key on each side, so both it and it - 1 are valid.
  auto it = std::upper_bound(keys_.begin(), keys_.end(), time,
                             [](float t, const Keyframe& key) { return t < key.time; });
  const Keyframe& b = *it;
  const Keyframe& a = *(it - 1);
  float dt = b.time - a.time;
  if (dt <= 0) return b.value;
  float t = (time - a.time) / dt;
  float t2 = t * t, t3 = t2 * t;
  float h00 = 2 * t3 - 3 * t2 + 1, h10 = t3 - 2 * t2 + t, h01 = -2 * t3 + 3 * t2, h11 = t3 - t2;
  // Tangents are slopes per unit of time, so dt scales them to the 0..1 segment. EaseInOut(0, 0,
  // 2, 10) at 0.5 has t = 0.25 and h01 = 0.15625, giving 1.5625.
  return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

Gradient::Gradient(std::vector<GradientColorKey> colors, std::vector<GradientAlphaKey> alphas)
    : colors_(std::move(colors)), alphas_(std::move(alphas)) {
  std::stable_sort(colors_.begin(), colors_.end(), [](auto& a, auto& b) { return a.time < b.time; });
  std::stable_sort(alphas_.begin(), alphas_.end(), [](auto& a, auto& b) { return a.time < b.time; });
}

Color Gradient::Evaluate(float time) const {
  Color c = Color::white();
  if (!colors_.empty()) {
    if (time <= colors_.front().time) c = colors_.front().color;
    else if (time >= colors_.back().time) c = colors_.back().color;
    else
      for (std::size_t i = 1; i < colors_.size(); ++i)
        if (time <= colors_[i].time) {
          float span = colors_[i].time - colors_[i - 1].time;
          c = Color::Lerp(colors_[i - 1].color, colors_[i].color, span > 0 ? (time - colors_[i - 1].time) / span : 1);
          break;
        }
  }
  float a = 1;
  if (!alphas_.empty()) {
    if (time <= alphas_.front().time) a = alphas_.front().alpha;
    else if (time >= alphas_.back().time) a = alphas_.back().alpha;
    else
      for (std::size_t i = 1; i < alphas_.size(); ++i)
        if (time <= alphas_[i].time) {
          float span = alphas_[i].time - alphas_[i - 1].time;
          a = mathf::Lerp(alphas_[i - 1].alpha, alphas_[i].alpha, span > 0 ? (time - alphas_[i - 1].time) / span : 1);
          break;
        }
  }
  // Alpha comes from the alpha keys alone, or is 1 without them; the alpha stored in the colour
  // keys is overwritten.
  c.a = a;
  return c;
}

}  // namespace engine
