#pragma once
// The wind of one range shot: a unit direction across the view (z is 0) and a strength.
#include "platform/engine/Math.h"

struct ShootingWind {
  engine::Vector3 direction{1, 0, 0};
  float intensity = 0;
};
