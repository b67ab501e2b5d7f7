/*
 * Begin resets the children, lists them and starts a repeating Tick. Each tick takes one random
 * coin off the list and starts its fade, so no coin is picked twice in a run, and the timer is
 * cancelled once the list is empty.
 */
#include "app/widgets/GoldCoinHeap.h"

#include "platform/engine/Math.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tweens.h"

namespace {
tween::Property<engine::Color> ColourOf(engine::ui::Graphic* g) {
  return {[g] { return g->color(); }, [g](const engine::Color& c) { g->SetColor(c); }, g};
}
}  // namespace

void GoldCoinHeap::InCoinHeap() { Begin(true); }
void GoldCoinHeap::OutCoinHeap() { Begin(false); }

void GoldCoinHeap::Begin(bool in) {
  isIn = in;
  delayTime = repeatRate = 0.05f;
  animationList.clear();
  for (engine::Transform* c : transform()->children()) {
    animationList.push_back(c->gameObject());
    // Each coin starts at the opposite end of its fade: transparent when building up, opaque when
    // vanishing.
    if (auto* g = c->gameObject()->GetComponent<engine::ui::Graphic>()) g->SetColor({1, 1, 1, in ? 0.f : 1.f});
  }
  // Ends a run still in progress, so that two timers do not draw from the new list.
  CancelInvoke("Tick");
  InvokeRepeating("Tick", delayTime, repeatRate, &GoldCoinHeap::Tick);
}

void GoldCoinHeap::Tick() {
  if (animationList.empty()) {
    CancelInvoke();
    return;
  }
  int i = engine::Random::Range(0, int(animationList.size()));
  engine::Ref<engine::GameObject> coin = animationList[std::size_t(i)];
  animationList.erase(animationList.begin() + i);
  if (coin)
    if (auto* g = coin->GetComponent<engine::ui::Graphic>())
      tween::Fade(ColourOf(g), isIn ? 1.f : 0.f, duration).SetEase(tween::Ease::Linear);
  if (animationList.empty()) CancelInvoke();
}

ENGINE_REGISTER_COMPONENT(GoldCoinHeap, [](auto& t) {
  t.template Base<engine::Component>().Field("duration", &GoldCoinHeap::duration);
});
