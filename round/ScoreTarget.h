#pragma once
// A target worth a fixed score, optionally playing a fall-off animation when hit.
#include "round/HitTarget.h"

class ScoreTarget : public HitTarget {
 public:
  int score = 10;

  void Awake() override;
  void DealHitted(bool noNeedBullet) override;
};
