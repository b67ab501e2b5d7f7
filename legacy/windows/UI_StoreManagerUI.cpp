/*
 * Creates one row per entry of itemDatas and ties its buy button to Buy with that entry's index.
 * Buy checks the gold, takes the price, raises the booster's count and reports through the tips
 * banner when there is one. Too little gold changes nothing and brings up the banner's own text.
 */
#include "legacy/windows/UI_StoreManagerUI.h"

#include <string>

#include "app/widgets/GUI_Button.h"
#include "legacy/PlayerDataManager.h"
#include "legacy/ShootingGameBooster.h"
#include "legacy/windows/UI_Store_ItemUI.h"
#include "legacy/windows/UI_TipsUI.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Objects.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/render/Sprite.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"

void UI_StoreManagerUI::Awake() {
  UI_RangeWindow::Awake();
  if (!itemUI || !itemUIRoot) return;
  for (std::size_t i = 0; i < itemDatas.size(); ++i) {
    const StoreItemData& d = itemDatas[i];
    UI_Store_ItemUI* ui = engine::Instantiate(itemUI.get(), itemUIRoot.get(), false);
    ui->gameObject()->SetName("Offer" + std::to_string(i));
    ui->m_data = int(i);
    if (ui->price) ui->price->SetText(std::to_string(d.price));
    if (ui->icon && d.booster && d.booster->icon) ui->icon->SetSprite(d.booster->icon.get());
    if (ui->itemName) ui->itemName->SetText(d.name);
    if (ui->getCount) ui->getCount->SetText("X" + std::to_string(d.count));
    // The button keeps an index by value rather than a reference to the offer, so Buy looks the
    // entry up at click time, behind its own range check.
    const int index = int(i);
    if (ui->buyButton) ui->buyButton->SetNewListener([this, index](engine::GameObject*) { Buy(index); });
    itemUIs.emplace_back(ui);
  }
}

void UI_StoreManagerUI::Buy(int index) {
  if (index < 0 || std::size_t(index) >= itemDatas.size()) return;
  const StoreItemData& d = itemDatas[std::size_t(index)];
  // An offer without a booster still gets a row, but buying it ends here, before any gold is
  // taken.
  if (!d.booster) return;
  PlayerDataManager* wallet = PlayerDataManager::inter();
  UI_TipsUI* tips = UI_TipsUI::instance();
  // Gold equal to the price is enough: 100 gold buys an offer at 100 and leaves 0.
  if (wallet->gold() < d.price) {
    if (tips) tips->ShowOwnText();
    return;
  }
  wallet->SetGold(wallet->gold() - d.price);
  // Added to the stored count, not to whatever the booster object last held.
  d.booster->Load();
  d.booster->ChangeCount(d.count);
  if (tips) tips->Show(kPurchased);
}

ENGINE_REGISTER_RECORD(UI_StoreManagerUI::StoreItemData, [](auto& r) {
  r.Field("booster", &UI_StoreManagerUI::StoreItemData::booster)
      .Field("price", &UI_StoreManagerUI::StoreItemData::price)
      .Field("count", &UI_StoreManagerUI::StoreItemData::count)
      .Field("name", &UI_StoreManagerUI::StoreItemData::name);
});

ENGINE_REGISTER_COMPONENT(UI_StoreManagerUI, [](auto& t) {
  t.template Base<engine::Behaviour>()
      .Field("itemUI", &UI_StoreManagerUI::itemUI)
      .Field("itemUIRoot", &UI_StoreManagerUI::itemUIRoot)
      .Field("itemDatas", &UI_StoreManagerUI::itemDatas);
});
