/*
 * Finds its colour targets on waking and writes a linear blend to them for each tween value.
 */
#include "app/toolkit/Tav_ColorTween.h"

#include "platform/engine/Reflection.h"

void Tav_ColorTween::Awake() {
  targets_.Find(gameObject());
  Tav_TweenBase::Awake();
}

void Tav_ColorTween::PlayAtTime(float v) {
  _previewValue = v;
  // Alpha blends too: a channel going from 0.2 to 1 is 0.4 at v = 0.25.
  targets_.SetColor(fromColor + (toColor - fromColor) * v);
}

ENGINE_REGISTER_COMPONENT(Tav_ColorTween, [](auto& t) {
  t.template Base<Tav_TweenBase>()
      .Field("fromColor", &Tav_ColorTween::fromColor)
      .Field("toColor", &Tav_ColorTween::toColor);
});
