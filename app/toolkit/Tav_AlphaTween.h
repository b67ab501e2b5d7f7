#pragma once
// Blends the alpha of every colour target on its object, keeping the other channels.
#include "app/toolkit/Tav_ColorTargets.h"
#include "app/toolkit/Tav_TweenBase.h"

class Tav_AlphaTween : public Tav_TweenBase {
 public:
  float fromAlpha = 0;
  float toAlpha = 1;
  /// Holds the start value for a random part of one pass before playing.
  bool isStartRandomValue = false;

  void Awake() override;
  void Play() override;
  void PlayAtTime(float v) override;

 private:
  Tav_ColorTargets targets_;
};
