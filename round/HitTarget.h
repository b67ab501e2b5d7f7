#pragma once
// Base of everything the player can shoot: turns a hit point into a score (the "ring number"),
// adds it to the shot in flight and tells the round controller when a used-up target is hit.
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "round/HitTagetModelType.h"

namespace engine {
class Animator;
class GameObject;
class Transform;
}  // namespace engine

class HitTarget : public engine::Behaviour {
 public:
  /// The target created last; the round controller reads its distance markers and centre.
  static engine::Ref<HitTarget> instance;

  /// Played ("FallOff") by fixed-score targets when hit; optional.
  engine::Ref<engine::Animator> scoreMainTarget;
  /// An extra part that breaks with a once-only ring target.
  engine::Ref<engine::GameObject> extraExplore;
  engine::Vector3 hitPoint{0, 0, 0};
  HitTagetModelType _hitModelType = HitTagetModelType::Circle;
  /// Passed to DealHitted when HitPoint is set.
  bool _noBullet = false;
  /// The point a tie-break shot is measured from (ring and human targets).
  engine::Ref<engine::Transform> BattleMiddlePosition;
  int _hitRingNum = 0;
  /// The object of the last surface hit on this target (set by hit resolution before HitPoint).
  engine::Ref<engine::GameObject> hitObject;

  HitTagetModelType hitModelType() const { return _hitModelType; }
  const engine::Vector3& HitPoint() const { return hitPoint; }
  /// Stores the point, then scores the hit through the kind's DealHitted.
  void SetHitPoint(const engine::Vector3& p);
  int HitRingNum() const { return _hitRingNum; }
  void SetHitRingNum(int n) { _hitRingNum = n; }

  /// Scores the target; every kind ends by calling this base version, which adds the score to
  /// the shot and removes a used-up target from the round.
  virtual void DealHitted(bool noNeedBullet);
  /// Moves the distance markers to `disTance` (truncated toward zero).
  void ShowDistance(float disTance);
  float GetDistance(const engine::Vector3& p) const;

  /// The ring of `distance` among ascending `radii`: 10 − the first index whose radius reaches it;
  /// 0 beyond the radius at index total − 6.
  static int HittedEquidistantTargetRingNum(float distance, const std::vector<float>& radii, int total);
  /// The same with the outer bound at index total − 1.
  static int HittedMatchTargetRingNum(float distance, const std::vector<float>& radii, int total);

  void Awake() override;
};
