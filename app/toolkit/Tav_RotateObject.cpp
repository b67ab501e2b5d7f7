/*
 * Adds a small turn each frame.
 */
#include "app/toolkit/Tav_RotateObject.h"

#include "platform/engine/Reflection.h"
#include "platform/engine/Time.h"

void Tav_RotateObject::Update() {
  // Scaling by the frame time keeps the rate independent of the frame rate: 90 degrees per second
  // is 1.5 degrees in a 1/60 second frame.
  transform()->Rotate(rotateSpeed * engine::Time::deltaTime(), worldSpace ? engine::Space::World : engine::Space::Self);
}

ENGINE_REGISTER_COMPONENT(Tav_RotateObject, [](auto& t) {
  t.template Base<engine::Component>()
      .Field("rotateSpeed", &Tav_RotateObject::rotateSpeed)
      .Field("worldSpace", &Tav_RotateObject::worldSpace);
});
