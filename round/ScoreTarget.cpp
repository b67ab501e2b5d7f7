/*
 * Sets the animator's speed back to 1 and plays the fall-off, then passes the fixed score on as
 * the ring number before HitTarget handles the hit.
 */
#include "round/ScoreTarget.h"

#include "platform/engine/Reflection.h"
#include "platform/engine/render/Animator.h"

void ScoreTarget::Awake() { instance = this; }

void ScoreTarget::DealHitted(bool noNeedBullet) {
  if (engine::Animator* a = scoreMainTarget.get()) {
    a->SetSpeed(1);
    a->Play("FallOff");
  }
  SetHitRingNum(score);
  HitTarget::DealHitted(noNeedBullet);
}

ENGINE_REGISTER_COMPONENT(ScoreTarget, [](auto& t) { t.template Base<HitTarget>().Field("score", &ScoreTarget::score); });
