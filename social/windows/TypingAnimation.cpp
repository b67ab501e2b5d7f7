/*
 * Keeps the dot at scale zero until Start's delayed call sets CanAnimate, after which Update sets
 * a new scale each frame.
 */
#include "social/windows/TypingAnimation.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

void TypingAnimation::Start() {
  transform()->SetLocalScale({0, 0, 0});
  Invoke("Begin", Delay, [this] { CanAnimate = true; });
}

void TypingAnimation::Update() {
  if (!CanAnimate) return;
  // Delay also shifts the phase. With Speed 1, MaxScaleValue 1 and Delay 0.3, time 0.9 gives
  // PingPong(1.2, 1) = 0.8.
  float s = engine::mathf::PingPong((float(engine::Time::time()) + Delay) * Speed, MaxScaleValue);
  transform()->SetLocalScale({s, s, s});
}

ENGINE_REGISTER_COMPONENT(TypingAnimation, [](auto& t) {
  t.template Base<engine::Component>()
      .Field("Delay", &TypingAnimation::Delay)
      .Field("Speed", &TypingAnimation::Speed)
      .Field("MaxScaleValue", &TypingAnimation::MaxScaleValue)
      .Field("MinScaleValue", &TypingAnimation::MinScaleValue);
});
