/*
 * Keeps a bystander listening for shot scores while it is enabled: a positive score sets a
 * cheering trigger and plays a matching sound. A hit takes the other path, DealHitted, which sets
 * isDead, so later scores and repeated hits return at once during the five seconds before the
 * object is destroyed.
 */
#include "round/PeopleTarget.h"

#include "app/events/EventDispatcher.h"
#include "app/events/EventStringEnum.h"
#include "app/sound/AudioManager.h"
#include "data/GamePlayData.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Objects.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/render/Animator.h"
#include "platform/spline/SplineFollower.h"

namespace {
EventManager& Bus() { return EventDispatcher::GetInstance().GetEventManagerInstance(); }
void PlaySound(SoundType type) {
  if (AudioManager::instance) AudioManager::instance->PlayEffect(type);
}
}  // namespace

void PeopleTarget::Awake() {
  HitTarget::Awake();
  an = GetComponent<engine::Animator>();
}

void PeopleTarget::OnEnable() { Bus().AddEventListener(EventStringEnum::OnScoreGot, this, &PeopleTarget::OnScoreChanged); }

void PeopleTarget::OnDisable() {
  Bus().RemoveEventListener(EventStringEnum::OnScoreGot, this, &PeopleTarget::OnScoreChanged);
}

void PeopleTarget::OnScoreChanged(int score) {
  if (isDead || score <= 0) return;
  // The higher limit is tested first: 12 gives the firework, 11 falls to the kiss and 8 to
  // clapping. The sound two lines down repeats these limits, so change both together.
  const char* trigger = score >= 12 ? "PlayFirework" : score >= 9 ? "PlayKiss" : "PlayClapHands";
  if (an) an->SetTrigger(trigger);
  PlaySound(score >= 12 ? SoundType::Sound_WomanClap3 : score >= 9 ? SoundType::Sound_WomanClap2 : SoundType::Sound_WomanClap1);
}

void PeopleTarget::DealHitted(bool noNeedBullet) {
  if (isDead) return;
  // Once no longer kinematic, the bottles are moved by physics instead of staying in the juggler's
  // control.
  if (isZaJi)
    for (auto& bottle : jiuPingList)
      if (bottle) bottle->SetIsKinematic(false);
  isDead = true;
  if (an) {
    an->SetTrigger("Dead");
    an->SetSpeed(1);
  }
  PlaySound(SoundType::Sound_WomanDie);
  if (auto* walk = GetComponent<spline::SplineFollower>()) walk->Stop();
  // Set before the base call, so the value is in place when the base class handles the hit.
  SetHitRingNum(GamePlayData::Instance().peopleAddScore);
  HitTarget::DealHitted(noNeedBullet);
  engine::Destroy(gameObject(), 5.f);
}

ENGINE_REGISTER_COMPONENT(PeopleTarget, [](auto& t) {
  t.template Base<HitTarget>()
      .Field("isZaJi", &PeopleTarget::isZaJi)
      .Field("jiuPingList", &PeopleTarget::jiuPingList);
});
