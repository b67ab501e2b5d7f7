#pragma once
// Destroys an effect's object once it has played (or after a set wait).
#include "platform/engine/Behaviour.h"
#include "platform/engine/Routine.h"

class ParticleLifeTime : public engine::Behaviour {
 public:
  /// Seconds of game time; 0 means the particle system's own duration.
  float waitTime = 0;
  void Start() override;

 private:
  engine::Routine DestroyLater(float delay);
};
