/*
 * Forwards icon, texts and click handler to whichever of the four widgets are bound; a call for an
 * unbound one has no effect, so a layout may leave parts out.
 */
#include "app/widgets/GUI_TextBox.h"

#include "app/widgets/GUI_Button.h"
#include "platform/engine/Reflection.h"

ENGINE_REGISTER_COMPONENT(GUI_TextBox, [](auto& t) {
  t.template Base<engine::Component>()
      .Field("textIcon", &GUI_TextBox::textIcon)
      .Field("valueText", &GUI_TextBox::valueText)
      .Field("iconValueText", &GUI_TextBox::iconValueText)
      .Field("moreButton", &GUI_TextBox::moreButton);
});

void GUI_TextBox::SetIcon(engine::Sprite* sprite) {
  if (textIcon) textIcon->SetSprite(sprite);
}

void GUI_TextBox::SetText(const std::string& value) {
  if (valueText) valueText->SetText(value);
}

void GUI_TextBox::SetText(const std::string& value, const std::string& iconValue) {
  // The one-argument overload sets just the value, so calling it alone leaves the caption's text
  // and visibility as they were.
  SetText(value);
  if (!iconValueText) return;
  iconValueText->SetText(iconValue);
  iconValueText->gameObject()->SetActive(!iconValue.empty());
}

void GUI_TextBox::AddButtonListener(std::function<void(engine::GameObject*)> handler) {
  if (moreButton) moreButton->SetNewListener(std::move(handler));
}
