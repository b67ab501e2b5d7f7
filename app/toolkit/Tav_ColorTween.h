#pragma once
// Blends the colour of every colour target on its object.
#include "app/toolkit/Tav_ColorTargets.h"
#include "app/toolkit/Tav_TweenBase.h"

class Tav_ColorTween : public Tav_TweenBase {
 public:
  engine::Color fromColor = engine::Color::white();
  engine::Color toColor = engine::Color::white();

  void Awake() override;
  void PlayAtTime(float v) override;

 private:
  Tav_ColorTargets targets_;
};
