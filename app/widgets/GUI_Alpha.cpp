/*
 * Scales the alpha of the graphics in a widget tree by one group value, writing each one's
 * recorded alpha times _alpha.
 */
#include "app/widgets/GUI_Alpha.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Reflection.h"

void GUI_Alpha::Collect() {
  alphaInfos.clear();
  for (auto* g : gameObject()->GetComponentsInChildren<engine::ui::Graphic>(true))
    alphaInfos.push_back({g, g->color().a});
  SetAlpha();
}

void GUI_Alpha::SetAlphaValue(float a) {
  if (a == _alpha) return;
  _alpha = a;
  SetAlpha();
}

void GUI_Alpha::SetAlpha() {
  for (auto& info : alphaInfos) {
    if (!info.graphic) continue;
    engine::Color c = info.graphic->color();
    // Works from the recorded alpha, not the current one, so repeated calls do not compound: 0.8
    // at group alpha 0.5 gives 0.4 each time.
    c.a = info.startAlpha * _alpha;
    info.graphic->SetColor(c);
  }
}

ENGINE_REGISTER_COMPONENT(GUI_Alpha, [](auto& t) { t.template Base<engine::Component>().Field("_alpha", &GUI_Alpha::_alpha); });
