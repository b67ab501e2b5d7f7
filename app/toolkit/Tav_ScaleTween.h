#pragma once
// Scales its object between two sizes.
#include "app/toolkit/Tav_TweenBase.h"
#include "platform/engine/Math.h"

class Tav_ScaleTween : public Tav_TweenBase {
 public:
  engine::Vector3 fromVector{0, 0, 0};
  engine::Vector3 toVector{1, 1, 1};

  void Play() override;
  void PlayAtTime(float v) override;
};
