/*
 * Turns the distance from the ring centre to the hit point into a ring number, then lets the base
 * class deal with the hit. The radii are scaled in Awake, so later changes to scale do not reach
 * them.
 */
#include "round/CircleHitTarget.h"

#include "app/utility/GameUtility.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/Transform.h"

void CircleHitTarget::Awake() {
  instance = this;
  BattleMiddlePosition = circleTransform;
  realEachDistance.clear();
  // At scale 2 the 0.35 ring extends to 0.7.
  for (float r : _eachDistance) realEachDistance.push_back(r * scale);
  if (_hitModelType == HitTagetModelType::CircleOnce)
    if (engine::Transform* extra = GameUtility::FindDeepChild(gameObject(), "jiazi2_shootworld"))
      extraExplore = extra->gameObject();
}

void CircleHitTarget::DealHitted(bool noNeedBullet) {
  // Without a centre the distance lies far beyond the default radii.
  float d = circleTransform ? engine::vec::Distance(circleTransform->position(), hitPoint) : 1e9f;
  SetHitRingNum(HittedEquidistantTargetRingNum(d, realEachDistance, 10));
  HitTarget::DealHitted(noNeedBullet);
}

ENGINE_REGISTER_COMPONENT(CircleHitTarget, [](auto& t) {
  t.template Base<HitTarget>().Field("circleTransform", &CircleHitTarget::circleTransform).Field("scale", &CircleHitTarget::scale);
});
