#include "round/HumanHitTarget.h"

#include "platform/engine/Reflection.h"
#include "platform/engine/Transform.h"

void HumanHitTarget::Awake() {
  instance = this;
  _hitModelType = HitTagetModelType::Human;
  realEachDistance.clear();
  for (float r : _eachDistance) realEachDistance.push_back(r * scale);
  _heartCircleRadius *= scale;
  _headBigCircleRadius *= scale;
  _headLittleCircleRadius *= scale;
  if (engine::Transform* head = Centre(1)) BattleMiddlePosition = head;
}

engine::Transform* HumanHitTarget::Centre(std::size_t i) const {
  return i < circleTransform.size() ? circleTransform[i].get() : nullptr;
}

int HumanHitTarget::HittedNotEquidistantTargetRingNum(float distance, int) const {
  if (distance <= _headLittleCircleRadius) return 12;
  if (distance <= _headBigCircleRadius) return 3;
  return 0;
}

void HumanHitTarget::DealHitted(bool noNeedBullet) {
  engine::Transform* heart = Centre(0);
  engine::Transform* head = Centre(1);
  float dHeart = heart ? engine::vec::Distance(heart->position(), hitPoint) : 1e9f;
  float dHead = head ? engine::vec::Distance(head->position(), hitPoint) : 1e9f;
  // The heart is tested first: a point inside both zones scores as heart.
  if (dHeart <= _heartCircleRadius)
    SetHitRingNum(HittedEquidistantTargetRingNum(dHeart, realEachDistance, 10));
  else if (dHead <= _headBigCircleRadius)
    SetHitRingNum(HittedNotEquidistantTargetRingNum(dHead, 10));
  else
    SetHitRingNum(0);
  HitTarget::DealHitted(noNeedBullet);
}

ENGINE_REGISTER_COMPONENT(HumanHitTarget, [](auto& t) {
  t.template Base<HitTarget>().Field("circleTransform", &HumanHitTarget::circleTransform).Field("scale", &HumanHitTarget::scale);
});
