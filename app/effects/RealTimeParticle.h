#pragma once
// Keeps a particle effect moving on real time while game time stands still (a paused round).
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace engine {
class ParticleSystem;
}

class RealTimeParticle : public engine::Component {
 public:
  void Awake() override;
  void Update() override;

 private:
  engine::Ref<engine::ParticleSystem> _particle;
  float _deltaTime = 0;
  double _timeAtLastFrame = 0;
};
