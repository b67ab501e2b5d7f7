/*
 * Steps a row of lights on a timer, in one of two patterns. Start gathers the lights and shows the
 * first step; Update then calls Light at each interval and, if randomType is set, redraws the mode
 * at its own interval.
 */
#include "app/widgets/GUI_MiLightList.h"

#include "app/widgets/GUI_Milight.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/Time.h"

ENGINE_REGISTER_ENUM(LightType, {{"flash", 0}, {"move", 1}});
ENGINE_REGISTER_COMPONENT(GUI_MiLightList, [](auto& t) {
  t.template Base<engine::Component>()
      .Field("randomType", &GUI_MiLightList::randomType)
      .Field("lightType", &GUI_MiLightList::lightType)
      .Field("speed", &GUI_MiLightList::speed)
      .Field("randomTime", &GUI_MiLightList::randomTime)
      .Field("openCount", &GUI_MiLightList::openCount);
});

void GUI_MiLightList::Start() {
  lights.clear();
  for (GUI_Milight* light : gameObject()->GetComponentsInChildren<GUI_Milight>(true)) lights.emplace_back(light);
  Light();
  time = engine::Time::time();
  randomTimeNote = time;
  if (randomType) RandomLight();
}

void GUI_MiLightList::Update() {
  double now = engine::Time::time();
  if (now - time >= speed) {
    Light();
    // Restarts the interval from now, so a long frame causes one step, not several to catch up.
    time = now;
  }
  if (randomType && now - randomTimeNote >= randomTime) {
    RandomLight();
    randomTimeNote = now;
    randomTime = engine::Random::Range(2.f, 8.f);
  }
}

void GUI_MiLightList::RandomLight() {
  lightType = engine::Random::Range(0, 2) == 0 ? LightType::flash : LightType::move;
}

void GUI_MiLightList::Light() {
  const int count = int(lights.size());
  if (count == 0) return;
  if (lightType == LightType::flash) {
    // With flashOff false, even lights are lit and odd ones off; the flip below swaps them next
    // time.
    for (int i = 0; i < count; ++i)
      if (lights[i]) lights[i]->SetLightOff((i % 2 == 0) == flashOff);
    flashOff = !flashOff;
    return;
  }
  // The lit window wraps past the last light, so it always holds openCount lights.
  for (int i = 0; i < count; ++i) {
    // Adding count keeps the remainder non-negative. With 5 lights, curLight 4 and openCount 2,
    // lights 4 and 0 get distances 0 and 1 and are lit.
    int fromCurrent = (i - curLight + count) % count;
    if (lights[i]) lights[i]->SetLightOff(fromCurrent >= openCount);
  }
  curLight = (curLight + 1) % count;
}
