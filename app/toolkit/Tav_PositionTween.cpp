/*
 * Writes a straight-line blend between two positions, in local or world space as isLocal says.
 * Reading and writing share that choice, so a captured value can be set back unchanged.
 */
#include "app/toolkit/Tav_PositionTween.h"

#include "platform/engine/Reflection.h"
#include "platform/engine/Transform.h"

engine::Vector3 Tav_PositionTween::value() const {
  return isLocal ? transform()->localPosition() : transform()->position();
}

void Tav_PositionTween::SetValue(const engine::Vector3& v) {
  if (isLocal)
    transform()->SetLocalPosition(v);
  else
    transform()->SetPosition(v);
}

void Tav_PositionTween::Play() {
  Tav_TweenBase::Play();
  // Puts the object at its start when play begins.
  SetValue(fromVector);
}

void Tav_PositionTween::PlayAtTime(float v) {
  _previewValue = v;
  SetValue(fromVector + (toVector - fromVector) * v);
}

ENGINE_REGISTER_COMPONENT(Tav_PositionTween, [](auto& t) {
  t.template Base<Tav_TweenBase>()
      .Field("fromVector", &Tav_PositionTween::fromVector)
      .Field("toVector", &Tav_PositionTween::toVector);
});
