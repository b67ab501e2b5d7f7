#pragma once
// Moves its object from one position to another.
#include "app/toolkit/Tav_TweenBase.h"
#include "platform/engine/Math.h"

class Tav_PositionTween : public Tav_TweenBase {
 public:
  engine::Vector3 fromVector{0, 0, 0};
  engine::Vector3 toVector{1, 1, 1};

  void Play() override;
  void PlayAtTime(float v) override;

  /// The position it animates (local or world by isLocal).
  engine::Vector3 value() const;
  void SetValue(const engine::Vector3& v);
  void SetStartToCurrentValue() { fromVector = value(); }
  void SetEndToCurrentValue() { toVector = value(); }
  void SetCurrentValueToStart() { SetValue(fromVector); }
  void SetCurrentValueToEnd() { SetValue(toVector); }
};
