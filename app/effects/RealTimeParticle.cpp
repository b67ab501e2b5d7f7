/*
 * Measures the real time between updates and, while the time scale is practically zero, steps the
 * particle system by that amount; at other scales the system is left to advance by itself.
 */
#include "app/effects/RealTimeParticle.h"

#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/Time.h"
#include "platform/engine/render/ParticleSystem.h"

void RealTimeParticle::Awake() {
  _particle = GetComponent<engine::ParticleSystem>();
  _timeAtLastFrame = engine::Time::realtimeSinceStartup();
}

void RealTimeParticle::Update() {
  if (!_particle) return;
  double now = engine::Time::realtimeSinceStartup();
  _deltaTime = float(now - _timeAtLastFrame);
  // Stamped whether or not game time stands still, so the first step of a pause covers one frame
  // and not all the time since Awake.
  _timeAtLastFrame = now;
  if (std::abs(engine::Time::timeScale()) < 1e-6f) {
    _particle->Simulate(_deltaTime, false, false);
    _particle->Play();
  }
}

ENGINE_REGISTER_COMPONENT(RealTimeParticle, [](auto& t) { t.template Base<engine::Component>(); });
