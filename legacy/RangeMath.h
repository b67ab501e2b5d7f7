#pragma once
// Small geometry the range draws at random.
#include "platform/engine/Math.h"

struct RangeMath {
  /// A unit direction in the x-y plane drawn from a square of (-1..1, -1..1), drawn again when
  /// both components come out 0 (which cannot be normalised).
  static engine::Vector3 RandomFlatDirection() {
    for (;;) {
      float x = engine::Random::Range(-1.f, 1.f), y = engine::Random::Range(-1.f, 1.f);
      if (x != 0 || y != 0) return engine::vec::Normalize(engine::Vector3{x, y, 0});
    }
  }
};
