#pragma once
// An explosive barrel: a hit hides it, shatters every target the blast reaches and kills the
// people it catches. It scores nothing itself.
#include "round/HitTarget.h"

class ExplosionTarget : public HitTarget {
 public:
  ExplosionTarget() { _hitModelType = HitTagetModelType::Explosion; }

  float explosionRadius = 2;
  engine::Ref<engine::GameObject> youtong;
  engine::Ref<engine::GameObject> effect;

  void DealHitted(bool noNeedBullet) override;
};
