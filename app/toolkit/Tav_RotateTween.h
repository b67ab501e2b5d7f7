#pragma once
// Turns its object between two sets of Euler angles.
#include "app/toolkit/Tav_TweenBase.h"
#include "platform/engine/Math.h"

class Tav_RotateTween : public Tav_TweenBase {
 public:
  engine::Vector3 fromVector{0, 0, 0};
  engine::Vector3 toVector{1, 1, 1};

  void Play() override;
  void PlayAtTime(float v) override;
};
