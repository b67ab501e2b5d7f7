/*
 * Fills one set of item buttons from three pages of data, shows the selected item's model and
 * property, and handles buying and choosing. Awake restores the stored choices and links the
 * camera to the model view. Show runs ShowItemList, which sets pageID, refreshes the entries and
 * ends in ShowItem, which sets itemID; Buy, Choose and RefreshButtons then work on the entry those
 * two indexes name. Entries hold copies of each item's state, so a change to an item must also
 * reach its copy.
 */
#include "legacy/windows/UI_ArsenalManagerUI.h"

#include <string>

#include "app/toolkit/Tav_Tools.h"
#include "app/widgets/GUI_Button.h"
#include "app/widgets/GUI_Materials.h"
#include "legacy/GameController.h"
#include "legacy/PlayerDataManager.h"
#include "legacy/ShootingBullet.h"
#include "legacy/ShootingGun.h"
#include "legacy/ShootingRedDot.h"
#include "legacy/windows/UI_Arsenal_ItemUI.h"
#include "legacy/windows/UI_TipsUI.h"
#include "platform/engine/Format.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Objects.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/Transform.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/RenderTexture.h"
#include "platform/engine/render/Sprite.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RawImage.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"

namespace {
struct PageText {
  const char* introduction;
  const char* name;
};
// Indexed by page number, so the rows must keep the order guns, sights, bullets that Page and the
// item kinds use.
constexpr PageText kPages[3] = {{"Choose a Gun to play the game.", "GUNS"},
                                {"Choose a RedDot to play the game.", "RED DOTS"},
                                {"Choose a Bullet to play the game.", "BULLETS"}};

// Writes the class-wide choice of one kind. An item whose class does not fit the kind casts to
// null, and that null replaces the earlier choice.
void SetChoice(ShootingItem* item, int kind) {
  switch (kind) {
    case 0: GameController::chosenGun = dynamic_cast<ShootingGun*>(item); break;
    case 1: GameController::chosenRedDot = dynamic_cast<ShootingRedDot*>(item); break;
    default: GameController::chosenBullet = dynamic_cast<ShootingBullet*>(item); break;
  }
}
}  // namespace

// Any number but 1 or 2 gives the gun list, including the -1 that pageID holds before the first
// Show, so callers get a valid list even then.
std::vector<UI_ArsenalManagerUI::ItemData>& UI_ArsenalManagerUI::Page(int page) {
  if (page == 1) return redDotDatas;
  if (page == 2) return bulletDatas;
  return gunDatas;
}

// The null test matters because both sides can be null: without it a missing item would count as
// chosen while nothing is chosen.
bool UI_ArsenalManagerUI::IsChosen(const ShootingItem* item, int kind) {
  switch (kind) {
    case 0: return item && GameController::chosenGun.get() == item;
    case 1: return item && GameController::chosenRedDot.get() == item;
    default: return item && GameController::chosenBullet.get() == item;
  }
}

void UI_ArsenalManagerUI::Awake() {
  UI_RangeWindow::Awake();
  if (gunsPageButton) gunsPageButton->SetNewListener([this](engine::GameObject*) { ShowItemList(0); });
  if (redDotsPageButton) redDotsPageButton->SetNewListener([this](engine::GameObject*) { ShowItemList(1); });
  if (bulletsPageButton) bulletsPageButton->SetNewListener([this](engine::GameObject*) { ShowItemList(2); });
  if (buyButton) buyButton->SetNewListener([this](engine::GameObject*) { Buy(); });
  if (chooseButton) chooseButton->SetNewListener([this](engine::GameObject*) { Choose(); });
  for (int kind = 0; kind < 3; ++kind) {
    auto& list = Page(kind);
    // Stamped from the list the entry is in, overriding a kind loaded with the data; Choose later
    // uses it to pick both the choice and the key.
    for (ItemData& d : list) d.m_itemType = kind;
    // With nothing stored the index is 0, so the first item of the list becomes the choice.
    const int index = engine::Prefs::GetInt(kChooseKeys[kind], 0);
    // A stored index outside the list leaves the rig's own default.
    if (index >= 0 && std::size_t(index) < list.size() && list[std::size_t(index)].itemObject)
      SetChoice(list[std::size_t(index)].itemObject.get(), kind);
  }
  if (arsenalCamera && modelView) {
    rt = std::make_unique<engine::RenderTexture>(512, 512, 24);
    rt->Create();
    arsenalCamera->SetTargetTexture(rt.get());
    modelView->SetTexture(rt.get());
  }
}

// The camera and the view were given plain pointers to rt, which dies with this component, so both
// are released here. A camera target set since by other code is left alone.
void UI_ArsenalManagerUI::OnDestroy() {
  if (arsenalCamera && rt && arsenalCamera->targetTexture() == rt.get()) arsenalCamera->SetTargetTexture(nullptr);
  if (modelView && rt) modelView->SetTexture(nullptr);
}

void UI_ArsenalManagerUI::Show() {
  UI_RangeWindow::Show();
  if (arsenalCamera) arsenalCamera->gameObject()->SetActive(true);
  const int page = pageID < 0 ? 0 : pageID;
  // ShowItemList ignores the page already open, so pageID is cleared to force a full redraw. If
  // page 2 was open last, page becomes 2 and pageID -1, and the bullets are read and drawn again
  // from their first item.
  pageID = -1;
  ShowItemList(page);
}

void UI_ArsenalManagerUI::Hide() {
  if (arsenalCamera) arsenalCamera->gameObject()->SetActive(false);
  UI_RangeWindow::Hide();
}

// Loads the item before copying out what the page shows. The property depends on the class: power
// for a gun, zoom for a sight, wind resistance for a bullet.
void UI_ArsenalManagerUI::ReadInfo(ItemData& data) {
  ShootingItem* item = data.itemObject.get();
  if (!item) return;
  item->Load();
  data.itemInfo.icon = item->icon;
  data.itemInfo.isUnlock = item->isUnlock();
  data.itemInfo.price = item->price;
  if (auto* gun = dynamic_cast<ShootingGun*>(item)) data.itemInfo.propertyValue = gun->power;
  else if (auto* sight = dynamic_cast<ShootingRedDot*>(item)) data.itemInfo.propertyValue = sight->zoom;
  else if (auto* bullet = dynamic_cast<ShootingBullet*>(item)) data.itemInfo.propertyValue = bullet->windResistance;
  // A model set in the entry wins over the item's own.
  if (!data.m_uiModel) data.m_uiModel = item->uiModel;
}

void UI_ArsenalManagerUI::DrawItemButton(UI_Arsenal_ItemUI* ui, ItemData& data) {
  if (!ui) return;
  if (ui->iconImage && data.itemInfo.icon) ui->iconImage->SetSprite(data.itemInfo.icon.get());
  const bool open = data.itemInfo.isUnlock;
  if (ui->guiMaterials) {
    if (open) ui->guiMaterials->CancelGrayShader();
    else ui->guiMaterials->SetGrayShader();
  }
  if (ui->statusText) ui->statusText->SetText(open ? "Bullet" : "Lock");
  if (ui->lockUI) ui->lockUI->SetActive(!open);
  if (ui->unlockUI) ui->unlockUI->SetActive(open);
}

// Buttons are pooled by position: button i shows entry i on each page, and new ones are made only
// when a page outgrows the pool. After a page of 3 items, one with 5 reuses buttons 0 to 2 and
// makes 3 and 4; going back leaves those two hidden.
void UI_ArsenalManagerUI::ShowItemList(int page) {
  if (page < 0 || page > 2 || page == pageID) return;
  pageID = page;
  for (auto& ui : itemUIList)
    if (ui) ui->gameObject()->SetActive(false);
  auto& list = Page(page);
  for (std::size_t i = 0; i < list.size(); ++i) {
    UI_Arsenal_ItemUI* ui = i < itemUIList.size() ? itemUIList[i].get() : nullptr;
    if (!ui && itemUI && itemUIRoot) {
      ui = engine::Instantiate(itemUI.get(), itemUIRoot.get(), false);
      ui->m_ID = int(i);
      // The listener reads m_itemData at the click, not now, so the same button stays right when
      // another page reuses it.
      if (ui->button) ui->button->SetNewListener([this, ui](engine::GameObject*) { ShowItem(ui->m_itemData); });
      if (i < itemUIList.size()) itemUIList[i] = ui;
      else itemUIList.emplace_back(ui);
    }
    if (!ui) continue;
    ui->gameObject()->SetActive(true);
    ui->gameObject()->SetName("Item" + std::to_string(i));
    ui->m_itemData = int(i);
    ReadInfo(list[i]);
    DrawItemButton(ui, list[i]);
  }
  if (introductionText) introductionText->SetText(kPages[page].introduction);
  if (pageNameText) pageNameText->SetText(kPages[page].name);
  GUI_Button* pageButtons[3] = {gunsPageButton.get(), redDotsPageButton.get(), bulletsPageButton.get()};
  for (int i = 0; i < 3; ++i)
    if (pageButtons[i])
      if (auto* g = pageButtons[i]->GetComponent<engine::ui::Image>()) g->SetColor(i == page ? buttonShowColor : buttonHideColor);
  ShowItem(0);
}

UI_ArsenalManagerUI::ItemData* UI_ArsenalManagerUI::currentItem() {
  auto& list = Page(pageID);
  if (itemID < 0 || std::size_t(itemID) >= list.size()) return nullptr;
  return &list[std::size_t(itemID)];
}

// Needs pageID to be 0 to 2, as it indexes roots; ShowItemList sets it before calling here. An
// index outside the list changes nothing.
void UI_ArsenalManagerUI::ShowItem(int index) {
  auto& list = Page(pageID);
  if (index < 0 || std::size_t(index) >= list.size()) return;
  itemID = index;
  curShowItemUI = std::size_t(index) < itemUIList.size() ? itemUIList[std::size_t(index)].get() : nullptr;
  ItemData& data = list[std::size_t(index)];
  // The reference is cleared too, so an item without a model or root leaves no old model recorded.
  if (curShowModel) {
    curShowModel->SetActive(false);
    engine::Destroy(curShowModel.get());
    curShowModel.reset();
  }
  engine::Transform* roots[3] = {gunRoot.get(), redDotRoot.get(), bulletRoot.get()};
  if (data.m_uiModel && roots[pageID]) {
    curShowModel = engine::Instantiate(data.m_uiModel.get(), roots[pageID], false);
    curShowModel->transform()->SetLocalPosition({0, 0, 0});
    // Drawn by the arsenal camera alone, whatever layers the model file carries.
    Tav_Tools::SetLayer(curShowModel.get(), roots[pageID]->gameObject()->layer(), true);
    curShowModel->SetActive(true);
  }
  const ShootingPropertyValue& p = data.itemInfo.propertyValue;
  if (propertyValueIcon && p.icon) propertyValueIcon->SetSprite(p.icon.get());
  if (propertyValueName) propertyValueName->SetText(p.name.ToString());
  if (propertyValueText) propertyValueText->SetText("+" + engine::format::FloatText(p.value) + "% in game!");
  RefreshButtons();
}

void UI_ArsenalManagerUI::RefreshButtons() {
  ItemData* data = currentItem();
  if (!data) return;
  const bool open = data->itemInfo.isUnlock;
  if (buyButton) {
    buyButton->gameObject()->SetActive(!open);
    buyButton->SetText(std::to_string(data->itemInfo.price));
  }
  if (chooseButton) {
    chooseButton->gameObject()->SetActive(open);
    chooseButton->SetText(IsChosen(data->itemObject.get(), data->m_itemType) ? "Eauipped" : "Choose");
  }
}

// An item already open cannot be paid for twice. A price equal to the gold is accepted: 300 gold
// buys a 300 item and leaves 0, while 299 brings up the tips window and takes nothing.
void UI_ArsenalManagerUI::Buy() {
  ItemData* data = currentItem();
  if (!data || !data->itemObject || data->itemInfo.isUnlock) return;
  PlayerDataManager* wallet = PlayerDataManager::inter();
  if (wallet->gold() < data->itemInfo.price) {
    if (UI_TipsUI* tips = UI_TipsUI::instance()) tips->ShowOwnText();
    return;
  }
  wallet->SetGold(wallet->gold() - data->itemInfo.price);
  data->itemObject->Unlock();
  // The copy must change before the two redraws below, since they read it and not the item.
  data->itemInfo.isUnlock = true;
  RefreshButtons();
  DrawItemButton(curShowItemUI.get(), *data);
}

// Works only on an unlocked item. The position in the list is what gets stored, so reordering the
// entries or inserting one makes a saved choice mean another item.
void UI_ArsenalManagerUI::Choose() {
  ItemData* data = currentItem();
  if (!data || !data->itemObject || !data->itemInfo.isUnlock) return;
  SetChoice(data->itemObject.get(), data->m_itemType);
  RefreshButtons();
  engine::Prefs::SetInt(kChooseKeys[data->m_itemType], itemID);
}

// itemInfo is left out because ReadInfo fills it at run time.
ENGINE_REGISTER_RECORD(UI_ArsenalManagerUI::ItemData, [](auto& r) {
  r.Field("itemObject", &UI_ArsenalManagerUI::ItemData::itemObject)
      .Field("m_uiModel", &UI_ArsenalManagerUI::ItemData::m_uiModel)
      .Field("m_itemType", &UI_ArsenalManagerUI::ItemData::m_itemType);
});

ENGINE_REGISTER_COMPONENT(UI_ArsenalManagerUI, [](auto& t) {
  t.template Base<engine::Behaviour>()
      .Field("arsenalCamera", &UI_ArsenalManagerUI::arsenalCamera)
      .Field("modelView", &UI_ArsenalManagerUI::modelView)
      .Field("gunDatas", &UI_ArsenalManagerUI::gunDatas)
      .Field("redDotDatas", &UI_ArsenalManagerUI::redDotDatas)
      .Field("bulletDatas", &UI_ArsenalManagerUI::bulletDatas)
      .Field("itemUI", &UI_ArsenalManagerUI::itemUI)
      .Field("itemUIRoot", &UI_ArsenalManagerUI::itemUIRoot)
      .Field("gunRoot", &UI_ArsenalManagerUI::gunRoot)
      .Field("redDotRoot", &UI_ArsenalManagerUI::redDotRoot)
      .Field("bulletRoot", &UI_ArsenalManagerUI::bulletRoot)
      .Field("propertyValueIcon", &UI_ArsenalManagerUI::propertyValueIcon)
      .Field("pageNameText", &UI_ArsenalManagerUI::pageNameText)
      .Field("introductionText", &UI_ArsenalManagerUI::introductionText)
      .Field("propertyValueName", &UI_ArsenalManagerUI::propertyValueName)
      .Field("propertyValueText", &UI_ArsenalManagerUI::propertyValueText)
      .Field("gunsPageButton", &UI_ArsenalManagerUI::gunsPageButton)
      .Field("redDotsPageButton", &UI_ArsenalManagerUI::redDotsPageButton)
      .Field("bulletsPageButton", &UI_ArsenalManagerUI::bulletsPageButton)
      .Field("buyButton", &UI_ArsenalManagerUI::buyButton)
      .Field("chooseButton", &UI_ArsenalManagerUI::chooseButton)
      .Field("buttonShowColor", &UI_ArsenalManagerUI::buttonShowColor)
      .Field("buttonHideColor", &UI_ArsenalManagerUI::buttonHideColor);
});
