/*
 * Turns linear progress into eased progress with one formula per curve, and registers the curve
 * names for reflection. Evaluate settles the two ends first and then picks the formula, leaning on
 * small helpers for the power and bounce families. The functions keep no state, so the same input
 * gives the same result.
 */
#include "platform/tween/Ease.h"

#include <cmath>

#include "platform/engine/Reflection.h"

namespace tween {
namespace {
constexpr float kPi = 3.14159265358979f;

// Four parabolas of the same steepness, each shifted to its own low point and raised so that
// neighbours meet. The first reaches 1 at t = 1/2.75, as 7.5625 is 2.75 squared. For t = 0.5 the
// second applies: t becomes about -0.0455 and the result is 0.0156 + 0.75 = 0.7656.
float OutBounce(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

float InPow(float t, int n) { return std::pow(t, float(n)); }
float OutPow(float t, int n) { return 1 - std::pow(1 - t, float(n)); }
// The ease-in squeezed into the first half and its mirror image in the second. With n = 2, t =
// 0.25 gives 2 * 0.0625 = 0.125 and t = 0.75 gives 1 - 0.25 / 2 = 0.875; both halves meet at 0.5.
float InOutPow(float t, int n) {
  return t < 0.5f ? std::pow(2.f, float(n - 1)) * std::pow(t, float(n)) : 1 - std::pow(-2 * t + 2, float(n)) / 2;
}
}  // namespace

float Evaluate(Ease ease, float t, float s) {
  // The ends are exact whatever the curve. The formulas alone would miss them in places: InExpo at
  // 0 gives 2^-10, about 0.001, and the square roots of the circular eases need t inside 0..1.
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine: return std::sin(t * kPi / 2);
    case Ease::InOutSine: return -(std::cos(kPi * t) - 1) / 2;
    case Ease::InQuad: return InPow(t, 2);
    case Ease::OutQuad: return OutPow(t, 2);
    case Ease::InOutQuad: return InOutPow(t, 2);
    case Ease::InCubic: return InPow(t, 3);
    case Ease::OutCubic: return OutPow(t, 3);
    case Ease::InOutCubic: return InOutPow(t, 3);
    case Ease::InQuart: return InPow(t, 4);
    case Ease::OutQuart: return OutPow(t, 4);
    case Ease::InOutQuart: return InOutPow(t, 4);
    case Ease::InQuint: return InPow(t, 5);
    case Ease::OutQuint: return OutPow(t, 5);
    case Ease::InOutQuint: return InOutPow(t, 5);
    case Ease::InExpo: return std::pow(2.f, 10 * t - 10);
    case Ease::OutExpo: return 1 - std::pow(2.f, -10 * t);
    case Ease::InOutExpo:
      return t < 0.5f ? std::pow(2.f, 20 * t - 10) / 2 : (2 - std::pow(2.f, -20 * t + 10)) / 2;
    case Ease::InCirc: return 1 - std::sqrt(1 - t * t);
    case Ease::OutCirc: return std::sqrt(1 - (t - 1) * (t - 1));
    case Ease::InOutCirc:
      return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2 : (std::sqrt(1 - (-2 * t + 2) * (-2 * t + 2)) + 1) / 2;
    case Ease::InElastic: {
      constexpr float c4 = 2 * kPi / 3;
      // A sine with a period of 0.3 in t, under an envelope that doubles with every 0.1 of
      // progress, so the swings grow towards the end.
      return -std::pow(2.f, 10 * t - 10) * std::sin((t * 10 - 10.75f) * c4);
    }
    case Ease::OutElastic: {
      constexpr float c4 = 2 * kPi / 3;
      // Swings around 1 and dies away. At t = 0.15 the sine is 1 and the envelope 2^-1.5, so the
      // result peaks near 1.354, well past the end value.
      return std::pow(2.f, -10 * t) * std::sin((t * 10 - 0.75f) * c4) + 1;
    }
    case Ease::InOutElastic: {
      constexpr float c5 = 2 * kPi / 4.5f;
      // At t = 0.5 the sine is -1 and the envelope 1, so both branches give 0.5 and the curve has
      // no jump.
      return t < 0.5f ? -(std::pow(2.f, 20 * t - 10) * std::sin((20 * t - 11.125f) * c5)) / 2
                      : (std::pow(2.f, -20 * t + 10) * std::sin((20 * t - 11.125f) * c5)) / 2 + 1;
    }
    // Dips below 0 first: with s = 1.70158, t = 0.5 gives about -0.088. A larger s dips deeper,
    // and s = 0 leaves a plain cubic.
    case Ease::InBack: return (s + 1) * t * t * t - s * t * t;
    case Ease::OutBack: {
      float u = t - 1;
      return 1 + (s + 1) * u * u * u + s * u * u;
    }
    case Ease::InOutBack: {
      // The overshoot is scaled up because each half has only half the range to show it in. The
      // default 1.70158 becomes about 2.595, and t = 0.25 gives about -0.1.
      float c = s * 1.525f;
      float u = 2 * t;
      return t < 0.5f ? (u * u * ((c + 1) * u - c)) / 2 : ((u - 2) * (u - 2) * ((c + 1) * (u - 2) + c) + 2) / 2;
    }
    // OutBounce played backwards and upside down: t = 0.5 gives 1 - 0.7656 = 0.2344.
    case Ease::InBounce: return 1 - OutBounce(1 - t);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InOutBounce: return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
  }
  // Reached only by a value that is no enumerator, such as a stray integer cast to Ease; it then
  // runs linearly.
  return t;
}

// Repeats the enumerators by hand, so an ease added to the enum needs its own entry here.
ENGINE_REGISTER_ENUM(Ease, {{"Linear", int(Ease::Linear)},         {"InSine", int(Ease::InSine)},
                            {"OutSine", int(Ease::OutSine)},       {"InOutSine", int(Ease::InOutSine)},
                            {"InQuad", int(Ease::InQuad)},         {"OutQuad", int(Ease::OutQuad)},
                            {"InOutQuad", int(Ease::InOutQuad)},   {"InCubic", int(Ease::InCubic)},
                            {"OutCubic", int(Ease::OutCubic)},     {"InOutCubic", int(Ease::InOutCubic)},
                            {"InQuart", int(Ease::InQuart)},       {"OutQuart", int(Ease::OutQuart)},
                            {"InOutQuart", int(Ease::InOutQuart)}, {"InQuint", int(Ease::InQuint)},
                            {"OutQuint", int(Ease::OutQuint)},     {"InOutQuint", int(Ease::InOutQuint)},
                            {"InExpo", int(Ease::InExpo)},         {"OutExpo", int(Ease::OutExpo)},
                            {"InOutExpo", int(Ease::InOutExpo)},   {"InCirc", int(Ease::InCirc)},
                            {"OutCirc", int(Ease::OutCirc)},       {"InOutCirc", int(Ease::InOutCirc)},
                            {"InElastic", int(Ease::InElastic)},   {"OutElastic", int(Ease::OutElastic)},
                            {"InOutElastic", int(Ease::InOutElastic)}, {"InBack", int(Ease::InBack)},
                            {"OutBack", int(Ease::OutBack)},       {"InOutBack", int(Ease::InOutBack)},
                            {"InBounce", int(Ease::InBounce)},     {"OutBounce", int(Ease::OutBounce)},
                            {"InOutBounce", int(Ease::InOutBounce)}});

}  // namespace tween
