#pragma once
// One shot of the range: its score, the muzzle, the points it passes in flight order (hits, or
// one miss point) and the targets hit in the same order (none on a miss).
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

class ShootingTarget;

struct FireData {
  int ring = 0;
  engine::Vector3 firePosition{0, 0, 0};
  std::vector<engine::Vector3> targetPositions;
  std::vector<engine::Ref<ShootingTarget>> targets;
};
