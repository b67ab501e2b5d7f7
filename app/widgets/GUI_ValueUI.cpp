/*
 * Passes sizes, texts and slider values on to the bound parts of a value bar. Awake lays the bar
 * out at a default width, and Start then hides the optional parts whose show flags are off.
 */
#include "app/widgets/GUI_ValueUI.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/ui/RectTransform.h"

ENGINE_REGISTER_COMPONENT(GUI_ValueUI, [](auto& t) {
  t.template Base<engine::Component>()
      .Field("background", &GUI_ValueUI::background)
      .Field("icon", &GUI_ValueUI::icon)
      .Field("valueText", &GUI_ValueUI::valueText)
      .Field("iconText", &GUI_ValueUI::iconText)
      .Field("eventButton", &GUI_ValueUI::eventButton)
      .Field("slider", &GUI_ValueUI::slider)
      .Field("showIconText", &GUI_ValueUI::showIconText)
      .Field("showEventButton", &GUI_ValueUI::showEventButton)
      .Field("showSlider", &GUI_ValueUI::showSlider);
});

void GUI_ValueUI::Start() {
  // The flags can only hide: a true flag does not activate an object that is already inactive.
  if (iconText && !showIconText) iconText->gameObject()->SetActive(false);
  if (eventButton && !showEventButton) eventButton->gameObject()->SetActive(false);
  if (slider && !showSlider) slider->gameObject()->SetActive(false);
}

void GUI_ValueUI::SetWidth(float w) {
  // The default width of 300 gives a 312 x 60 background and a 280 x 40 slider.
  if (background) background->rectTransform()->SetSizeDelta({w + 12, 60});
  if (slider) {
    if (auto* rect = slider->gameObject()->GetComponent<engine::ui::RectTransform>()) rect->SetSizeDelta({w - 20, 40});
  }
}

void GUI_ValueUI::SetValue(const std::string& text) {
  if (valueText) valueText->SetText(text);
}

void GUI_ValueUI::SetSliderValue(float v) {
  if (slider) slider->SetValue(v);
}

void GUI_ValueUI::SetIconValue(const std::string& text) {
  if (iconText) iconText->SetText(text);
}

void GUI_ValueUI::SetButtonEvent(std::function<void()> action) {
  // An empty function is dropped here, because calling an empty std::function throws.
  if (eventButton && action) eventButton->onClick().AddListener(std::move(action));
}
