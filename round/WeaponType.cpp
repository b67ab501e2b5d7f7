#include "round/WeaponType.h"

#include "platform/engine/Reflection.h"

ENGINE_REGISTER_ENUM(WeaponTypes, {{"sniper", 1}, {"shotgun", 2}});
ENGINE_REGISTER_COMPONENT(WeaponType, [](auto& t) {
  t.template Base<engine::Component>().Field("weaponT", &WeaponType::weaponT);
});
