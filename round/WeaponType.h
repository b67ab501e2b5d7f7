#pragma once
// Tells a weapon model's kind; set in the weapon template.
#include "platform/engine/Component.h"
#include "round/WeaponTypes.h"

class WeaponType : public engine::Component {
 public:
  WeaponTypes weaponT = WeaponTypes::sniper;
};
