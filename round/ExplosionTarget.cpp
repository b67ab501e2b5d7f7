/*
 * Sets off a blast when hit: it hides one object, spawns the effect, has the base class handle the
 * hit with a score of 0 and then sweeps a sphere for other targets. People are killed and dealt a
 * hit of their own, while other targets are only shattered.
 */
#include "round/ExplosionTarget.h"

#include <algorithm>

#include "app/sound/AudioManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Objects.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/Transform.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/render/Animator.h"
#include "platform/fracture/MeshFracture.h"
#include "round/GameManager.h"
#include "round/PeopleTarget.h"

void ExplosionTarget::DealHitted(bool noNeedBullet) {
  if (youtong) youtong->SetActive(false);
  engine::Vector3 centre = transform()->position();
  if (effect) {
    engine::GameObject* blast = engine::Instantiate(effect.get());
    blast->transform()->SetPosition(centre);
  }
  SetHitRingNum(0);
  HitTarget::DealHitted(noNeedBullet);
  // A radius of 3 becomes 5, while 8 stays 8.
  explosionRadius = std::max(explosionRadius, 5.f);
  GameManager* gm = GameManager::Instance.get();
  fracture::MeshFracture* breaker = gm ? gm->meshFracture.get() : nullptr;
  AudioManager* audio = AudioManager::instance;
  for (engine::Collider* collider : engine::Physics::OverlapSphere(centre, explosionRadius)) {
    engine::GameObject* go = collider->gameObject();
    // The tag is tested on the collider's own object, but the target may sit on a parent.
    if (!go->CompareTag("SniperTarget")) continue;
    HitTarget* target = go->GetComponentInParent<HitTarget>();
    if (!target) continue;
    if (auto* person = dynamic_cast<PeopleTarget*>(target)) {
      // A person without an animator above the collider is passed over entirely.
      if (auto* a = go->GetComponentInParent<engine::Animator>()) {
        a->SetTrigger("Dead");
        if (audio) audio->PlayEffect(SoundType::Sound_WomanDie);
        person->DealHitted(true);
      }
      // Keeps people away from the fracture step below.
      continue;
    }
    // The blast breaks its neighbours without scoring them; they stay to be shot.
    if (breaker) breaker->Explode(go);
    // Plays for each shattered neighbour, even when there is no breaker.
    if (audio) audio->PlayEffect(SoundType::Sound_Boom);
  }
}

ENGINE_REGISTER_COMPONENT(ExplosionTarget, [](auto& t) {
  t.template Base<HitTarget>()
      .Field("explosionRadius", &ExplosionTarget::explosionRadius)
      .Field("youtong", &ExplosionTarget::youtong)
      .Field("effect", &ExplosionTarget::effect);
});
