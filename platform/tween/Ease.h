#pragma once
// Easing curves: progress 0..1 in, eased progress out (back and elastic leave 0..1 on the way).
namespace tween {

enum class Ease {
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InElastic, OutElastic, InOutElastic,
  InBack, OutBack, InOutBack,
  InBounce, OutBounce, InOutBounce,
};

/// What a tween uses when nobody sets an ease.
inline constexpr Ease kDefaultEase = Ease::OutQuad;
/// The usual overshoot of the back eases.
inline constexpr float kDefaultOvershoot = 1.70158f;

/// Eased progress for `t` in 0..1; `overshoot` only matters to the back eases.
float Evaluate(Ease ease, float t, float overshoot = kDefaultOvershoot);

}  // namespace tween
