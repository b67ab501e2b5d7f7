/*
 * Sets an object's local scale from the blend value that Tav_TweenBase's Update passes to
 * PlayAtTime.
 */
#include "app/toolkit/Tav_ScaleTween.h"

#include "platform/engine/Reflection.h"
#include "platform/engine/Transform.h"

void Tav_ScaleTween::Play() {
  Tav_TweenBase::Play();
  // Shows the start size at once instead of waiting for the next Update.
  transform()->SetLocalScale(fromVector);
}

void Tav_ScaleTween::PlayAtTime(float v) {
  _previewValue = v;
  transform()->SetLocalScale(fromVector + (toVector - fromVector) * v);
}

ENGINE_REGISTER_COMPONENT(Tav_ScaleTween, [](auto& t) {
  t.template Base<Tav_TweenBase>()
      .Field("fromVector", &Tav_ScaleTween::fromVector)
      .Field("toVector", &Tav_ScaleTween::toVector);
});
