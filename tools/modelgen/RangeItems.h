#pragma once
// The range's models (the older shooting stack): three carbines with a rail for a red-dot sight,
// three red-dot sights, the layer with the red dot on their glass and the wooden stand its ring
// targets hang on. Named nodes: a carbine's "FirePosition" (the muzzle) and "RedDotMount" (the top
// of its rail); a sight's "Window" (the middle of its glass, facing the eye along -Z); the stand's
// "Face" (where the target hangs).
#include "tools/modelgen/Gltf.h"

namespace modelgen {

constexpr int kRangeGunCount = 3;
constexpr int kRangeSightCount = 3;

Model RangeGun(int id);
Model RangeSight(int id);
Model RangeStand();
/// The layer with the red dot on a sight's glass: of the engine's quad ("LensMask") or disc
/// ("LensMaskRound"), only the part where the mask texture is not clear.
Model RangeLensMask();

}  // namespace modelgen
