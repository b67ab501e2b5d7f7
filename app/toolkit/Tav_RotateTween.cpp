/*
 * Turns an object by blending two sets of Euler angles, with Tav_TweenBase keeping the time and
 * passing the blend value to PlayAtTime.
 */
#include "app/toolkit/Tav_RotateTween.h"

#include "platform/engine/Reflection.h"
#include "platform/engine/Transform.h"

namespace {
void SetEuler(engine::Transform* t, bool local, const engine::Vector3& e) {
  if (local)
    t->SetLocalEulerAngles(e);
  else
    t->SetEulerAngles(e);
}
}  // namespace

void Tav_RotateTween::Play() {
  Tav_TweenBase::Play();
  SetEuler(transform(), isLocal, fromVector);
}

void Tav_RotateTween::PlayAtTime(float v) {
  _previewValue = v;
  // Each angle blends as a plain number, so 0 to 360 gives 180 at 0.5 and makes a full turn.
  SetEuler(transform(), isLocal, fromVector + (toVector - fromVector) * v);
}

ENGINE_REGISTER_COMPONENT(Tav_RotateTween, [](auto& t) {
  t.template Base<Tav_TweenBase>()
      .Field("fromVector", &Tav_RotateTween::fromVector)
      .Field("toVector", &Tav_RotateTween::toVector);
});
