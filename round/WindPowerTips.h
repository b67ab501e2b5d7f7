#pragma once
// The wind sign: a new wind appears large at a fixed spot and shrinks home; the no-wind prop makes
// it grow out of its home and vanish.
#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/tween/Tweener.h"

namespace tween {
class TweenAnimation;
}

class WindPowerTips : public engine::Behaviour {
 public:
  static constexpr engine::Vector2 kBigPosition{-375, -407};
  static constexpr float kBigScale = 3;
  static constexpr float kTweenSeconds = 0.8f;

  engine::Ref<tween::TweenAnimation> _arrowAnimation;
  tween::Tweener _selfScaleTweener, _selfPositionTweener;
  float _arrowPositionXFrom = -20;
  engine::Vector2 _selfPosition{0, 0};
  float _waitTime = 1;

  /// false: announce a new wind; true: the no-wind prop takes effect.
  void StartAnimation(bool isBig);
  /// At home, full size, shown, without animation.
  void Clear();
  void DoTweener(bool isBig);

  void Start() override;

 private:
  void SetArrow(engine::Vector2 p);
  static engine::Routine DelayTime(engine::Ref<WindPowerTips> self);
};
