/*
 * Greys a tree by giving its non-text graphics another material and recolouring texts and shadows.
 * Awake must run first, since it gathers the components and colours that both switches work from;
 * components added later are not covered.
 */
#include "app/widgets/GUI_Materials.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/Resources.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Shadow.h"
#include "platform/engine/ui/Text.h"

void GUI_Materials::Awake() {
  for (auto* g : gameObject()->GetComponentsInChildren<engine::ui::Graphic>(true)) {
    // Texts are greyed by colour, not material, so they go into a separate list. An entry there
    // has either a text or a shadow set, never both.
    if (auto* text = dynamic_cast<engine::ui::Text*>(g))
      colorInfos.push_back({text->color(), text, nullptr});
    else
      images.push_back(g);
  }
  // Outlines are shadows too.
  for (auto* shadow : gameObject()->GetComponentsInChildren<engine::ui::Shadow>(true))
    colorInfos.push_back({shadow->effectColor, nullptr, shadow});
  if (!buttonDefulMaterial) buttonDefulMaterial = engine::Resources::Load<engine::Material>("Tav_ButtonDefulMaterial");
  if (!buttonGrayMaterial) buttonGrayMaterial = engine::Resources::Load<engine::Material>("Tav_ButtonGrayMaterial");
}

// May be called twice in a row: the colours to restore were taken in Awake and are not overwritten
// here.
void GUI_Materials::SetGrayShader() {
  for (auto& g : images)
    if (g) g->SetMaterial(buttonGrayMaterial.get());
  for (auto& c : colorInfos) {
    if (c.graphic) c.graphic->SetColor(engine::Color::white());
    if (c.shadow) c.shadow->effectColor = engine::Color(0, 0, 0, 0.5f);
  }
  isGray = true;
}

void GUI_Materials::CancelGrayShader() {
  // Without this guard, a tree that was never greyed would have its images' materials replaced.
  if (!isGray) return;
  for (auto& g : images)
    if (g) g->SetMaterial(buttonDefulMaterial.get());
  for (auto& c : colorInfos) {
    if (c.graphic) c.graphic->SetColor(c.defulColor);
    if (c.shadow) c.shadow->effectColor = c.defulColor;
  }
  isGray = false;
}

ENGINE_REGISTER_COMPONENT(GUI_Materials, [](auto& t) { t.template Base<engine::Component>(); });
