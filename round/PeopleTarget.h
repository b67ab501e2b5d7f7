#pragma once
// A bystander who must not be hit: reacts to good shots, and a hit (by a bullet or a blast) kills
// them once, costing the shot points. People are never in the round's target list.
#include <vector>

#include "round/HitTarget.h"

namespace engine {
class Rigidbody;
}

class PeopleTarget : public HitTarget {
 public:
  PeopleTarget() { _hitModelType = HitTagetModelType::People; }

  bool isDead = false;
  /// Juggles `jiuPingList`, which stay kinematic until the juggler is shot.
  bool isZaJi = false;
  std::vector<engine::Ref<engine::Rigidbody>> jiuPingList;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  /// Cheers a shot's score: fireworks from 12, a kiss from 9, clapping from 1.
  void OnScoreChanged(int score);
  void DealHitted(bool noNeedBullet) override;

 private:
  engine::Ref<engine::Animator> an;
};
