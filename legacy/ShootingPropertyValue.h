#pragma once
// One shown property of a range item: a gun's power, a bullet's wind resistance or a sight's zoom,
// in percent.
#include "app/toolkit/Tav_MultiLanguage.h"
#include "platform/engine/Object.h"

namespace engine {
class Sprite;
}

struct ShootingPropertyValue {
  engine::Ref<engine::Sprite> icon, valueIcon;
  float value = 0;
  Tav_MultiLanguage name, description;
};
