#pragma once
// A human silhouette: five heart rings (10 to 6), and the head's centre (12) and rim (3).
#include <utility>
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

  /// The computer's ring value for this shot (11+ the head's centre, 6-10 a heart ring, 5 and
  /// below the head's rim); tells the opponent's rig whether it is a head shot.
  int GetAIRingNum();
  /// The point the computer fires at for a ring value: the head's or the heart's centre moved by
  /// a random spread of that ring along the world's x and y.
  engine::Vector3 GetAIFireTarget();
  engine::Vector3 AIFireTargetForRing(int ring);
  /// The per-axis spread [lo, hi] of a ring value.
  static std::pair<float, float> AISpread(int ring);

  void Awake() override;
  void DealHitted(bool noNeedBullet) override;

 private:
  engine::Transform* Centre(std::size_t i) const;
};
