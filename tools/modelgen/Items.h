#pragma once
// The shop's items as models, from one table of looks per id: weapons 1-10 (the shotguns are 3
// and 9), scopes 1-6 and cartridges 1-6. Sizes are real ones in metres; every model points along
// +Z with +Y up. Named nodes: a weapon's "FirePosition" (the muzzle) and "ScropeParent" (the top
// of its rail, where a scope's origin goes); a scope's "Lens" (the eyepiece, lying in its local
// x-z plane and facing the eye along -Z) and "FrontLens"; a cartridge's "Case" and "Projectile".
#include <string>
#include <vector>

#include "tools/modelgen/Gltf.h"

namespace modelgen {

constexpr int kWeaponCount = 10;
constexpr int kScopeCount = 6;
constexpr int kBulletCount = 6;

Model Weapon(int id);
Model Scope(int id);
Model Bullet(int id);
/// The scope each weapon comes with (the weapons table's scope column; the content tests compare).
int WeaponScope(int id);
/// True for the weapons that fire shot (3 and 9).
bool IsShotgun(int id);

}  // namespace modelgen
