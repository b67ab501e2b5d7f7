#pragma once
// A human silhouette: five heart rings (10 to 6), and the head's centre (12) and rim (3).
#include <vector>

#include "round/HitTarget.h"

class HumanHitTarget : public HitTarget {
 public:
  /// Heart ring radii at scale 1, innermost first.
  static constexpr float kHeartRadii[5] = {0.044f, 0.097f, 0.152f, 0.205f, 0.255f};

  /// [0] the heart centre, [1] the head centre.
  std::vector<engine::Ref<engine::Transform>> circleTransform;
  float _heartCircleRadius = 0.255f;
  float _headBigCircleRadius = 0.0772f;
  float _headLittleCircleRadius = 0.031f;
  std::vector<float> _eachDistance{kHeartRadii, kHeartRadii + 5};
  std::vector<float> realEachDistance;
  float scale = 2;

  /// 12 within the inner head radius, 3 within the outer one, else 0 (the total is not used).
  int HittedNotEquidistantTargetRingNum(float distance, int total) const;

  void Awake() override;
  void DealHitted(bool noNeedBullet) override;

 private:
  engine::Transform* Centre(std::size_t i) const;
};
