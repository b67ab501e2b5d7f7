#pragma once
// A ring target: the score is the ring the hit lies in, by distance from the centre.
#include <vector>

#include "round/HitTarget.h"

class CircleHitTarget : public HitTarget {
 public:
  /// Ring radii at scale 1, innermost (10) first.
  static constexpr float kRadii[5] = {0.2f, 0.35f, 0.53f, 0.7f, 0.87f};

  engine::Ref<engine::Transform> circleTransform;
  float scale = 1;
  std::vector<float> _eachDistance{kRadii, kRadii + 5};
  std::vector<float> realEachDistance;

  void Awake() override;
  void DealHitted(bool noNeedBullet) override;
};
