/*
 * Registers the widgets of a store row, which has no behaviour of its own: UI_StoreManagerUI fills
 * the texts and icon, wires the button and sets m_data.
 */
#include "legacy/windows/UI_Store_ItemUI.h"

#include "app/widgets/GUI_Button.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"

ENGINE_REGISTER_COMPONENT(UI_Store_ItemUI, [](auto& t) {
  t.template Base<engine::Behaviour>()
      .Field("buyButton", &UI_Store_ItemUI::buyButton)
      .Field("icon", &UI_Store_ItemUI::icon)
      .Field("price", &UI_Store_ItemUI::price)
      .Field("itemName", &UI_Store_ItemUI::itemName)
      .Field("getCount", &UI_Store_ItemUI::getCount);
});
