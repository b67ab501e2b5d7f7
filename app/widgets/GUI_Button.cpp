/*
 * Routes clicks to one replaceable handler and ties a material swap to the state that lets the
 * handler run. Awake hooks the click and fills in a label and materials that were not set
 * beforehand.
 */
#include "app/widgets/GUI_Button.h"

#include "platform/engine/Reflection.h"
#include "platform/engine/Resources.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/ui/Graphic.h"

void GUI_Button::Awake() {
  Button::Awake();
  onClick().AddListener([this] {
    // The handler is read at click time, so SetNewListener can replace it later without adding a
    // second listener.
    if (buttonEventState == 2 && onButtonEventClick) onButtonEventClick(gameObject());
  });
  if (!buttonText) buttonText = GetComponentInChildren<engine::ui::Text>(true);
  if (!buttonDefulMaterial) buttonDefulMaterial = engine::Resources::Load<engine::Material>("Tav_ButtonDefulMaterial");
  if (!buttonGrayMaterial) buttonGrayMaterial = engine::Resources::Load<engine::Material>("Tav_ButtonGrayMaterial");
}

void GUI_Button::SetText(const std::string& text) {
  // Looks the label up here too, because text may be set before Awake has run.
  if (!buttonText) buttonText = GetComponentInChildren<engine::ui::Text>(true);
  if (buttonText) buttonText->SetText(text);
}

void GUI_Button::SetActive(bool active) {
  if (active)
    CancelGrayShader();
  else
    SetGrayShader();
  gameObject()->SetActive(active);
}

void GUI_Button::SetGrayShader() {
  // The button's target graphic takes the material; without one, a graphic on the same object
  // does.
  if (auto* g = targetGraphic() ? targetGraphic() : GetComponent<engine::ui::Graphic>())
    g->SetMaterial(buttonGrayMaterial.get());
  buttonEventState = 0;
}

void GUI_Button::CancelGrayShader() {
  if (auto* g = targetGraphic() ? targetGraphic() : GetComponent<engine::ui::Graphic>())
    g->SetMaterial(buttonDefulMaterial.get());
  buttonEventState = 2;
}

ENGINE_REGISTER_COMPONENT(GUI_Button, [](auto& t) {
  t.template Base<engine::ui::Button>().Field("buttonEventState", &GUI_Button::buttonEventState);
});
