/*
 * Switches one tab between its open and closed look and finds the child parts this needs. Awake
 * should run before Highlight or ClearHighlight, which pass over any part not set;
 * UI_ButtonTabGroup decides which of the two to call.
 */
#include "legacy/windows/UI_ButtonTab.h"

#include "app/widgets/GUI_Button.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"

// References already set are kept. iconUI is looked up before iconImage because the picture is
// searched for under it; if "Icon" is not a RectTransform the cast gives null and that search is
// skipped.
void UI_ButtonTab::Awake() {
  if (!button) button = GetComponent<GUI_Button>();
  if (!nameUI)
    if (engine::Transform* t = transform()->Find("Name")) nameUI = t->gameObject();
  if (!iconUI)
    if (engine::Transform* t = transform()->Find("Icon")) iconUI = dynamic_cast<engine::ui::RectTransform*>(t);
  if (!iconImage && iconUI)
    if (engine::Transform* t = iconUI->Find("IconImage")) iconImage = t->gameObject()->GetComponent<engine::ui::Image>();
}

void UI_ButtonTab::Highlight() {
  if (background) background->SetColor(highlightColor);
  if (nameUI) nameUI->SetActive(true);
  if (iconUI) {
    iconUI->SetAnchoredPosition({0, -89});
    iconUI->SetLocalScale({1, 1, 1});
  }
  if (iconImage) iconImage->SetColor(engine::Color::white());
}

void UI_ButtonTab::ClearHighlight() {
  if (background) background->SetColor(standardColor);
  if (nameUI) nameUI->SetActive(false);
  if (iconUI) {
    // The same position as in Highlight, so the icon changes only in scale, from 1 to 0.7, and in
    // tint.
    iconUI->SetAnchoredPosition({0, -89});
    iconUI->SetLocalScale({0.7f, 0.7f, 0.7f});
  }
  if (iconImage) iconImage->SetColor({0.7f, 0.7f, 0.7f, 1});
}

ENGINE_REGISTER_ENUM(UI_ButtonTab::UIType, {{"GameLevel", 0}, {"About", 1}, {"Battle", 2}, {"Arsenal", 3}, {"Store", 4}});

ENGINE_REGISTER_COMPONENT(UI_ButtonTab, [](auto& t) {
  t.template Base<engine::Behaviour>()
      .Field("highlightColor", &UI_ButtonTab::highlightColor)
      .Field("standardColor", &UI_ButtonTab::standardColor)
      .Field("background", &UI_ButtonTab::background)
      .Field("iconImage", &UI_ButtonTab::iconImage)
      .Field("button", &UI_ButtonTab::button)
      .Field("m_id", &UI_ButtonTab::m_id)
      .Field("uiType", &UI_ButtonTab::uiType);
});
