#pragma once
// One dot of a typing indicator: after Delay seconds it pulses in scale, 0 up to MaxScaleValue and
// back; dots with different delays pulse out of step.
#include "platform/engine/Behaviour.h"

class TypingAnimation : public engine::Behaviour {
 public:
  float Delay = 0;
  float Speed = 1;
  float MaxScaleValue = 1;
  /// Read by nothing.
  float MinScaleValue = 0;
  float CurrentScale = 0;
  bool CanAnimate = false;

  void Start() override;
  void Update() override;
};
