/*
 * Registers the record's five fields with the engine's reflection under their C++ names; the
 * red-dot sight's zoom is one such record.
 */
#include "legacy/ShootingPropertyValue.h"

#include "platform/engine/Reflection.h"
#include "platform/engine/render/Sprite.h"

ENGINE_REGISTER_RECORD(ShootingPropertyValue, [](auto& r) {
  r.Field("icon", &ShootingPropertyValue::icon)
      .Field("valueIcon", &ShootingPropertyValue::valueIcon)
      .Field("value", &ShootingPropertyValue::value)
      .Field("name", &ShootingPropertyValue::name)
      .Field("description", &ShootingPropertyValue::description);
});
