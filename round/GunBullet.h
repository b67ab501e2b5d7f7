#pragma once
// The visible bullet of one shot: plans which of the ray's hits it reaches (it passes through
// bottles, fruit and animals and stops in the first other target or surface), takes one bullet
// off the round, flies from hit to hit on the physics step and reports each one.
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/physics/Collision.h"

class GunFireControl;

class GunBullet : public engine::Behaviour {
 public:
  engine::Vector3 _startPos{0, 0, 0};
  /// The planned hits, in flight order.
  std::vector<engine::RaycastHit> _hits;
  int _shootTargetId = 0;
  /// Hits reported so far.
  int canDestory = 0;
  float moveSpeed = 1;
  engine::Vector3 targetPosition{0, 0, 0};
  engine::Ref<GunFireControl> gunControl;

  /// Plans the flight from `rayHits` (ordered, at least one) and takes one bullet off the round.
  void SetHittedMessage(engine::Vector3 startPos, const std::vector<engine::RaycastHit>& rayHits, float speed,
                        GunFireControl* guncontrol);
  /// True when the bullet passes through the hit's target; appends a target that stops it.
  bool CanCrossTarget(const engine::RaycastHit& hit);
  void OnHitTarget(const engine::RaycastHit& hit);

  void FixedUpdate() override;
};
