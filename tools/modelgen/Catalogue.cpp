/*
 * Pairs each model's resource path with a function that builds it, so paths can be listed or
 * picked before any geometry exists. Calling Catalogue runs no generator; the work happens when an
 * entry's make is called. Numbered families come from loops over their counts, the rest are named
 * one by one, and entries stay in the order they are pushed. Nothing here checks for a repeated
 * path, so a new entry needs one of its own.
 */
#include "tools/modelgen/Catalogue.h"

#include "tools/modelgen/Characters.h"
#include "tools/modelgen/Items.h"
#include "tools/modelgen/Props.h"
#include "tools/modelgen/RangeItems.h"

namespace modelgen {

std::vector<Entry> Catalogue() {
  std::vector<Entry> out;
  // Ids run from 1 up to and including the count, so the first path ends in Weapon1. The lambda
  // copies id because the loop variable is gone by the time make runs.
  for (int id = 1; id <= kWeaponCount; ++id)
    out.push_back({"Models/Weapon/Weapon" + std::to_string(id), [id] { return Weapon(id); }});
  for (int id = 1; id <= kScopeCount; ++id)
    out.push_back({"Models/Scope/Scope" + std::to_string(id), [id] { return Scope(id); }});
  for (int id = 1; id <= kBulletCount; ++id)
    out.push_back({"Models/Bullet/Bullet" + std::to_string(id), [id] { return Bullet(id); }});
  out.push_back({"Models/Props/Bottle", Bottle});
  out.push_back({"Models/Props/Balloon", Balloon});
  out.push_back({"Models/Props/Barrel", Barrel});
  out.push_back({"Models/Props/Apple", Apple});
  out.push_back({"Models/Props/Orange", Orange});
  out.push_back({"Models/Props/Watermelon", Watermelon});
  out.push_back({"Models/Props/Saucer", Saucer});
  out.push_back({"Models/Targets/Figure", Figure});
  out.push_back({"Models/Scenery/Shapes", SceneryShapes});
  out.push_back({"Models/Scenery/Pine", Pine});
  out.push_back({"Models/Scenery/Oak", Oak});
  out.push_back({"Models/Scenery/SnowPine", SnowPine});
  const vec4 skinTones[3] = {{0.87f, 0.68f, 0.55f, 1}, {0.62f, 0.44f, 0.32f, 1}, {0.95f, 0.8f, 0.68f, 1}};
  // The capture copies the whole skinTones array into the closure, which outlives this function's
  // locals.
  out.push_back({"Models/People/Person1", [=] {
                   return Humanoid("Person1", {0.2f, 0.35f, 0.65f, 1}, {0.22f, 0.22f, 0.26f, 1}, skinTones[0], {0.25f, 0.16f, 0.1f, 1});
                 }});
  out.push_back({"Models/People/Person2", [=] {
                   return Humanoid("Person2", {0.75f, 0.2f, 0.22f, 1}, {0.3f, 0.33f, 0.45f, 1}, skinTones[1], {0.08f, 0.07f, 0.07f, 1});
                 }});
  out.push_back({"Models/People/Person3", [=] {
                   return Humanoid("Person3", {0.95f, 0.85f, 0.3f, 1}, {0.4f, 0.3f, 0.2f, 1}, skinTones[2], {0.8f, 0.62f, 0.3f, 1});
                 }});
  out.push_back({"Models/Animals/Deer", [] { return Quadruped("Deer", {0.55f, 0.36f, 0.2f, 1}, {0.85f, 0.75f, 0.6f, 1}); }});
  for (int id = 1; id <= kRangeGunCount; ++id)
    out.push_back({"Models/Range/RangeGun" + std::to_string(id), [id] { return RangeGun(id); }});
  for (int id = 1; id <= kRangeSightCount; ++id)
    out.push_back({"Models/Range/RangeSight" + std::to_string(id), [id] { return RangeSight(id); }});
  out.push_back({"Models/Range/RangeStand", RangeStand});
  out.push_back({"Models/Range/RangeLensMask", RangeLensMask});
  return out;
}

}  // namespace modelgen
