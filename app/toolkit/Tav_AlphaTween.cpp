/*
 * Turns a progress value into an alpha between two ends and applies it to the targets that Awake
 * collects, so Awake has to run before PlayAtTime.
 */
#include "app/toolkit/Tav_AlphaTween.h"

#include "platform/engine/Reflection.h"
#include "platform/engine/Time.h"

void Tav_AlphaTween::Awake() {
  targets_.Find(gameObject());
  Tav_TweenBase::Awake();
}

void Tav_AlphaTween::Play() {
  Tav_TweenBase::Play();
  if (isStartRandomValue) playTimeNote = engine::Time::time() + engine::Random::Range(0.f, animationTime);
}

void Tav_AlphaTween::PlayAtTime(float v) {
  _previewValue = v;
  // With fromAlpha 0.2 and toAlpha 1, a v of 0.5 gives 0.6.
  targets_.SetAlpha(fromAlpha + (toAlpha - fromAlpha) * v, "_Color");
}

ENGINE_REGISTER_COMPONENT(Tav_AlphaTween, [](auto& t) {
  t.template Base<Tav_TweenBase>()
      .Field("fromAlpha", &Tav_AlphaTween::fromAlpha)
      .Field("toAlpha", &Tav_AlphaTween::toAlpha)
      .Field("isStartRandomValue", &Tav_AlphaTween::isStartRandomValue);
});
