/*
 * Picks a delay when the component starts, waits it out in a routine, then destroys the whole
 * object and not just this component.
 */
#include "app/effects/ParticleLifeTime.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Objects.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/render/ParticleSystem.h"

void ParticleLifeTime::Start() {
  float delay = waitTime;
  // With waitTime 0 and no particle system, the delay stays 0 and the object goes right after
  // Wait(0).
  if (delay == 0)
    if (auto* ps = GetComponent<engine::ParticleSystem>()) delay = ps->duration;
  StartRoutine("DestroyLater", DestroyLater(delay));
}

engine::Routine ParticleLifeTime::DestroyLater(float delay) {
  co_await engine::Wait(delay);
  engine::Destroy(gameObject());
}

ENGINE_REGISTER_COMPONENT(ParticleLifeTime, [](auto& t) {
  t.template Base<engine::Component>().Field("waitTime", &ParticleLifeTime::waitTime);
});
