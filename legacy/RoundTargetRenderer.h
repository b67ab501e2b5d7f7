#pragma once
// Draws a ring target as one flat mesh in the target's plane (facing -Z, towards the shooter):
// coloured bands of segments, and each band's number in the number atlas (the right half of the
// material's texture: 1 to 32 in 4 columns and 8 rows from the bottom; the left strip is for the
// bands).
#include <array>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace engine {
class Mesh;
class MeshFilter;
class MeshRenderer;
}  // namespace engine
class ShootingTarget;

class RoundTargetRenderer : public engine::Component {
 public:
  engine::Ref<engine::MeshRenderer> meshRenderer;
  engine::Ref<engine::MeshFilter> meshFilter;
  engine::Ref<ShootingTarget> shootingTarget;

  /// Builds the mesh for `target` (created once, then cleared and refilled).
  void RestMesh(ShootingTarget* target);
  /// `start` turned about `centre` (in the x-y plane) by t x 360 degrees x `turn`.
  static engine::Vector3 GetCircularPointAtTime(const engine::Vector3& centre, const engine::Vector3& start, float t,
                                                float turn);
  /// The atlas cell of number n (lower-left, lower-right, upper-right, upper-left).
  static std::array<engine::Vector2, 4> GetNumberUvs(int n);
  /// Numbers with a cell in the atlas.
  static constexpr int kMaxNumber = 32;
};
