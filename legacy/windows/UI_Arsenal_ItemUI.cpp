/*
 * Marks the button whose item is the current choice by asking the arsenal window each frame; the
 * window's DrawItemButton writes the other texts.
 */
#include "legacy/windows/UI_Arsenal_ItemUI.h"

#include "app/widgets/GUI_Button.h"
#include "app/widgets/GUI_Materials.h"
#include "legacy/ShootingItem.h"
#include "legacy/windows/UI_ArsenalManagerUI.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"

// Polled because Choose does not redraw the item buttons; without a window or a text there is
// nothing to do.
void UI_Arsenal_ItemUI::Update() {
  UI_ArsenalManagerUI* arsenal = UI_ArsenalManagerUI::instance();
  if (!arsenal || !statusText) return;
  auto& page = arsenal->Page(arsenal->pageID);
  // m_itemData indexes whichever page is open, so it is checked against that page's length before
  // use.
  if (m_itemData < 0 || std::size_t(m_itemData) >= page.size()) return;
  const auto& data = page[std::size_t(m_itemData)];
  if (data.itemObject && UI_ArsenalManagerUI::IsChosen(data.itemObject.get(), data.m_itemType)) statusText->SetText("Eauipped");
}

ENGINE_REGISTER_COMPONENT(UI_Arsenal_ItemUI, [](auto& t) {
  t.template Base<engine::Behaviour>()
      .Field("iconImage", &UI_Arsenal_ItemUI::iconImage)
      .Field("button", &UI_Arsenal_ItemUI::button)
      .Field("statusText", &UI_Arsenal_ItemUI::statusText)
      .Field("lockUI", &UI_Arsenal_ItemUI::lockUI)
      .Field("unlockUI", &UI_Arsenal_ItemUI::unlockUI)
      .Field("guiMaterials", &UI_Arsenal_ItemUI::guiMaterials);
});
