/*
 * Runs the inventory window through a chain of events. A kind tab announces its kind, the handler
 * turns on a goods tab, that tab announces its goods type, and the grid is rebuilt and its first
 * cell turned on. A selection event then fills the price, the bonus lines, the buttons and the 3D
 * preview. Buying ends in equipping, which rebuilds the grid again. The item records are shared
 * with GamePlayData, and their owned and equipped flags are caches that are reread from it on each
 * rebuild.
 */
#include "economy/Package.h"

#include <algorithm>

#include "app/events/EventDispatcher.h"
#include "app/events/EventStringEnum.h"
#include "app/events/EventTriggerListener.h"
#include "app/sound/AudioManager.h"
#include "app/utility/AppText.h"
#include "app/utility/GameUtility.h"
#include "app/utility/ResourceManager.h"
#include "app/windows/BottomButtonControl.h"
#include "app/windows/CommonSecondLevelMenu.h"
#include "app/windows/UIGameController.h"
#include "app/windows/UIMainController.h"
#include "app/windows/UIWindowManager.h"
#include "data/GamePlayData.h"
#include "economy/GoodsItem.h"
#include "economy/PackageGoodsItemTypeToggle.h"
#include "economy/PackageItemTypeToggle.h"
#include "economy/ShopPlane.h"
#include "economy/Show3DModel.h"
#include "economy/SlefRotate.h"
#include "platform/engine/Log.h"
#include "platform/engine/Objects.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/RenderTexture.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RawImage.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/Toggle.h"
#include "platform/engine/ui/ToggleGroup.h"
#include "platform/tween/TweenAnimation.h"

namespace {
EventManager& Bus() { return EventDispatcher::GetInstance().GetEventManagerInstance(); }

engine::GameObject* ChildObject(engine::GameObject* go, const char* name) {
  engine::Transform* t = GameUtility::FindDeepChild(go, name);
  return t ? t->gameObject() : nullptr;
}

// Leaves an object alone when it is already in the wanted state, and accepts null for a child that
// was not found.
void Show(engine::GameObject* go, bool on) {
  if (go && go->activeSelf() != on) go->SetActive(on);
}

void Play(SoundType sound) {
  if (AudioManager::instance) AudioManager::instance->PlayEffect(sound);
}

// These names are lookup keys for the bonus sprites, not text for the player, so they must match
// what the resource manager expects.
std::string AttributeName(AddAttribute kind) {
  switch (kind) {
    case AddAttribute::Force: return "Force";
    case AddAttribute::WindResistance: return "WindResistance";
    case AddAttribute::Enlarge: return "Enlarge";
    case AddAttribute::WinRewardAdd: return "WinRewardAdd";
    case AddAttribute::LoseRewardAdd: return "LoseRewardAdd";
    case AddAttribute::Null: break;
  }
  return "Null";
}
}  // namespace

// Relies on the equipped and owned flags being fresh, so the caller rereads them before sorting.
// An owned item priced 900 comes before an unowned one priced 100, because price is compared only
// when the flags and the currency are equal. The id settles the remaining ties, which keeps the
// order the same from one rebuild to the next.
bool Package::GoodsOrder(const PackageItemInfo& a, const PackageItemInfo& b) {
  if (a.isEquip != b.isEquip) return a.isEquip;
  if (a.isOwned != b.isOwned) return a.isOwned;
  if (a.costAssetType != b.costAssetType) return a.costAssetType < b.costAssetType;
  if (a.price != b.price) return a.price < b.price;
  return a.itemId < b.itemId;
}

std::string Package::AddAttributeTypeToString(AddAttribute attribute) {
  switch (attribute) {
    case AddAttribute::WindResistance: return AppText(11);
    case AddAttribute::Enlarge: return AppText(12);
    default: return AppText(10);
  }
}

void Package::ShowAttribute(engine::ui::Image* icon, engine::ui::Text* name, engine::ui::Text* amount, AddAttribute kind,
                            int percent) {
  if (amount) amount->SetText(std::to_string(percent) + "%");
  if (name) name->SetText(AddAttributeTypeToString(kind));
  if (icon) icon->SetSprite(ResourceManager::GetInstance().GetAddAttributeSprite(AttributeName(kind)));
}

// Finds the parts by child name, so renaming a child in the template silently drops that part: the
// reference stays null and the code using it skips it. Tabs are taken from the direct children of
// their grids, not from deeper levels.
void Package::Awake() {
  engine::GameObject* go = gameObject();
  if (engine::Transform* grid = GameUtility::FindDeepChild(go, "PackageTypeGrid"))
    for (engine::Transform* c : grid->children())
      if (auto* tab = c->gameObject()->GetComponent<PackageItemTypeToggle>()) _packItemTypeList.emplace_back(tab);
  if (engine::Transform* grid = GameUtility::FindDeepChild(go, "GoodsTypeGrid"))
    for (engine::Transform* c : grid->children())
      if (auto* tab = c->gameObject()->GetComponent<PackageGoodsItemTypeToggle>()) _packGoodsTypeList.emplace_back(tab);
  _goodsItemGrid = GameUtility::FindDeepChild<engine::ui::ToggleGroup>(go, "GoodsItemGrid");
  _text_ModelPrice = GameUtility::FindDeepChild<engine::ui::Text>(go, "Text_ModelPrice");
  _image_ModelCostType = GameUtility::FindDeepChild<engine::ui::Image>(go, "Image_ModelCostType");
  Image_AddAttributeIcon = GameUtility::FindDeepChild<engine::ui::Image>(go, "Image_AddAttributeIcon");
  Text_AddAttribute = GameUtility::FindDeepChild<engine::ui::Text>(go, "Text_AddAttribute");
  Text_AddAttributeNum = GameUtility::FindDeepChild<engine::ui::Text>(go, "Text_AddAttributeNum");
  Image_AddAttributeIcon2 = GameUtility::FindDeepChild<engine::ui::Image>(go, "Image_AddAttributeIcon2");
  Text_AddAttribute2 = GameUtility::FindDeepChild<engine::ui::Text>(go, "Text_AddAttribute2");
  Text_AddAttributeNum2 = GameUtility::FindDeepChild<engine::ui::Text>(go, "Text_AddAttributeNum2");
  _buyBtn = ChildObject(go, "Button_Buy");
  _equipBtn = ChildObject(go, "Button_Equip");
  _image_Used = ChildObject(go, "Image_Equipped");
  _noPropPlane = ChildObject(go, "NoPropPlane");
  _quitPackageBtn = ChildObject(go, "Button_Quit");
  _rotatePlane = go->GetComponentInChildren<SlefRotate>(true);
  if (engine::GameObject* fade = ChildObject(go, "FadeUI")) _fadeUI = fade->GetComponent<tween::TweenAnimation>();
  _modelImage = GameUtility::FindDeepChild<engine::ui::RawImage>(go, "RawImage_Model");
  // Hidden by default; a caller that needs it shows it with WithQuitBtnPackage after this has run.
  Show(_quitPackageBtn.get(), false);
  auto button = [](engine::GameObject* o) { return o ? o->GetComponent<engine::ui::Button>() : nullptr; };
  EventTriggerListener::OnClickAddListener(button(_quitPackageBtn.get()), [this] { OnClickQuitBtn(); }, true);
  EventTriggerListener::OnClickAddListener(button(_buyBtn.get()), [this] { OnClickBuyBtn(); }, true);
  // Equipping plays its own sounds.
  EventTriggerListener::OnClickAddListener(button(_equipBtn.get()), [this] { OnClickEquipBtn(); }, false);
}

void Package::OnEnable() {
  // The delayed call holds a Ref instead of a bare pointer, so it does nothing if the window is
  // gone by then.
  engine::Ref<Package> self(this);
  Invoke("ShowPreview", 0.01f, [self] {
    if (self) self->EnsurePreview();
  });
  Bus().AddEventListener(EventStringEnum::OnPackageItemTypeChanged, this, &Package::OnPackageItemTypeChanged);
  Bus().AddEventListener(EventStringEnum::OnPackageGoodsTypeChanged, this, &Package::OnPackageGoodsTypeChanged);
  Bus().AddEventListener(EventStringEnum::OnPackageSelectedChanged, this, &Package::OnPackageSelectedChanged);
}

// Puts the tabs back to a state from which the next opening counts as a change. With the kind at
// Null, choosing weapons again makes the old and current kinds differ, and that forces a fresh
// grid.
void Package::OnDisable() {
  _currentPackageItemType = PackageItemType::Null;
  _currentGoodsItemType = GoodsType::Null;
  for (auto& tab : _packItemTypeList)
    if (tab && tab->_toggle && tab->_toggle->group()) tab->_toggle->group()->SetAllTogglesOff(false);
  // Clears each tab's own flag as well as its toggle. A kind tab announces its kind only on a
  // change from off to on, so a flag left on would keep the next opening silent.
  for (auto& tab : _packItemTypeList)
    if (tab) tab->SetIsOn(false);
  if (_show3Dmodel && _show3Dmodel->ModelCamera()) _show3Dmodel->ModelCamera()->SetEnabled(false);
  Bus().RemoveEventListener(EventStringEnum::OnPackageItemTypeChanged, this, &Package::OnPackageItemTypeChanged);
  Bus().RemoveEventListener(EventStringEnum::OnPackageGoodsTypeChanged, this, &Package::OnPackageGoodsTypeChanged);
  Bus().RemoveEventListener(EventStringEnum::OnPackageSelectedChanged, this, &Package::OnPackageSelectedChanged);
}

// Whoever opened it, the tab bar shows the inventory's tab lit (not only when it returns on top).
void Package::OnWindowEnable() {
  UIBaseWindow::OnWindowEnable();
  if (BottomButtonControl::Instance) BottomButtonControl::Instance->CurrentUIType(UIType::Package);
}

void Package::OnWindowEnter() {
  UIBaseWindow::OnWindowEnter();
  if (BottomButtonControl::Instance) BottomButtonControl::Instance->CurrentUIType(UIType::Package);
  // Only switches an existing preview back on; the first creation is left to the delayed call or
  // to the first selection.
  if (_show3Dmodel) EnsurePreview();
}

// Under another full screen the preview's picture is not seen: its camera need not draw it.
void Package::OnWindowExit() {
  UIBaseWindow::OnWindowExit();
  if (_show3Dmodel && _show3Dmodel->ModelCamera()) _show3Dmodel->ModelCamera()->SetEnabled(false);
}

// Can be called repeatedly: it creates the preview once, turns its camera on, and assigns the
// picture only when the texture differs. The preview is looked up under this window's parent, not
// under the window itself.
void Package::EnsurePreview() {
  if (!_show3Dmodel) _show3Dmodel = Show3DModel::FindOrCreate(transform()->parent());
  if (!_show3Dmodel) return;
  if (_show3Dmodel->ModelCamera()) _show3Dmodel->ModelCamera()->SetEnabled(true);
  if (_modelImage && _modelImage->texture() != _show3Dmodel->texture()) _modelImage->SetTexture(_show3Dmodel->texture());
}

// A tab that is already on announces nothing, so asking for the current kind does not rebuild the
// grid. A kind without a tab leaves the tabs off.
void Package::UpdatePackageItemType(PackageItemType pit) {
  for (auto& tab : _packItemTypeList)
    if (tab) tab->SetIsOn(tab->_packageItemType == pit);
}

void Package::WithQuitBtnPackage() { Show(_quitPackageBtn.get(), true); }

void Package::OnPackageItemTypeChanged(PackageItemType type) {
  // The old kind is kept before the new one is stored, because the goods handler compares the two
  // to see that the list must change even if the goods tab stays the same.
  _oldPackageType = _currentPackageItemType;
  _currentPackageItemType = type;
  if (_noPropPlane) {
    // Switched off and on again so that whatever runs on enabling starts over even if the plane
    // was already showing.
    _noPropPlane->SetActive(false);
    _noPropPlane->SetActive(true);
  }
  const GoodsType wanted = targetGoodsType != GoodsType::Null ? targetGoodsType : GoodsType::Standard;
  // The tab that is set on announces its goods type even if it was on before, and that event is
  // what fills the grid for the new kind.
  for (auto& tab : _packGoodsTypeList)
    if (tab) tab->SetIsOn(tab->_goodsType == wanted);
  targetGoodsType = GoodsType::Null;
}

// Rebuilds the grid when forced, when the goods type differs or when the kind has changed;
// otherwise it goes straight to turning on the first cell. Equip forces it, since equipping
// changes neither type nor kind but does change flags and order.
void Package::OnPackageGoodsTypeChanged(GoodsType type, bool mustRefresh) {
  if (mustRefresh || type != _currentGoodsItemType || _currentPackageItemType != _oldPackageType) {
    _currentGoodsItemType = type;
    if (_goodsItemGrid) _goodsItemGrid->SetAllTogglesOff(false);
    // The whole pool is cleared, as the new list may be shorter: with 8 cells and 5 items the last
    // 3 get no new record below.
    for (auto& cell : _showGoodsItemList)
      if (cell) cell->Clear();
    GamePlayData& data = GamePlayData::Instance();
    PackageItemList list;
    auto kind = data.packType2PackaItemInfo.find(_currentPackageItemType);
    if (kind != data.packType2PackaItemInfo.end())
      for (const auto& item : kind->second) {
        if (!item) continue;
        // The flags are written into the shared records before filtering and sorting, since both
        // depend on them. This is also what takes the equipped mark off the item that was
        // replaced.
        item->isOwned = data.isOwned(*item);
        item->isEquip = data.isEquiped(*item);
        if (type == GoodsType::Standard || item->isOwned) list.push_back(item);
      }
    std::sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return GoodsOrder(*a, *b); });
    engine::GameObject* prefab = ResourceManager::GetInstance().GetGoodsItem();
    // The pool grows to the longest list seen so far. With 5 cells and 8 items 3 more are made;
    // with 8 cells and 5 items none are.
    while (_showGoodsItemList.size() < list.size() && prefab && _goodsItemGrid) {
      engine::GameObject* go = engine::Instantiate(prefab, _goodsItemGrid->transform());
      auto* cell = go->GetComponent<GoodsItem>();
      // Without this exit a prefab lacking the component would loop forever, because the pool
      // would never reach the wanted size.
      if (!cell) break;
      if (cell->_toggle) cell->_toggle->SetGroup(_goodsItemGrid.get());
      _showGoodsItemList.emplace_back(cell);
    }
    for (std::size_t i = 0; i < list.size() && i < _showGoodsItemList.size(); ++i) {
      GoodsItem* cell = _showGoodsItemList[i].get();
      if (!cell) continue;
      cell->gameObject()->SetActive(true);
      cell->Init(list[i]);
    }
    if (list.empty()) {
      // Nothing to list: nothing is selected, so there is nothing to buy or equip either.
      _currentPackageItemInfo.reset();
      _currentGoodsItem = nullptr;
      UpdateButtons();
      if (_show3Dmodel) {
        for (engine::Transform* holder : {_show3Dmodel->WeaponTrans(), _show3Dmodel->BulletTrans()})
          if (holder) holder->gameObject()->SetActive(false);
      }
      // Leaves before the code that turns on the first cell, so the cleared selection stays
      // cleared.
      return;
    }
  }
  // The sort puts the equipped item first if it is listed, so it becomes the default choice. The
  // active test skips a pooled cell that is not in use.
  if (!_showGoodsItemList.empty() && _showGoodsItemList.front() && _showGoodsItemList.front()->gameObject()->activeSelf())
    _showGoodsItemList.front()->SetIsOn(true);
}

void Package::OnPackageSelectedChanged(std::shared_ptr<PackageItemInfo> info, GoodsItem* item) {
  if (!info) return;
  engine::Log::Info("  OnGoodsItemSelected  " + info->itemName);
  // The record itself is shared, not copied, so flags changed by a purchase are seen by the grid
  // as well.
  _currentPackageItemInfo = info;
  _currentGoodsItem = item;
  UpdateButtons();
  // A selection can arrive before the delayed call from OnEnable, so the preview is made ready
  // here too.
  EnsurePreview();
  if (_show3Dmodel) {
    _show3Dmodel->UpdateShow3DModelInfo(info, false);
    if (_rotatePlane) {
      _rotatePlane->uiAni = _fadeUI;
      // Any kind other than a weapon turns the bullet holder.
      _rotatePlane->weapon =
          info->packageType == PackageItemType::Weapon ? _show3Dmodel->WeaponTrans() : _show3Dmodel->BulletTrans();
    }
  }
  if (_text_ModelPrice) _text_ModelPrice->SetText(std::to_string(info->price));
  if (_image_ModelCostType)
    _image_ModelCostType->SetSprite(ResourceManager::GetInstance().GeAssetCostSprite(int(info->costAssetType)));
  const auto& kinds = info->_addAttributeList;
  const auto& amounts = info->_addAttributeNumList;
  // The two lists may differ in length: with two kinds and the single amount 15, the lines read
  // 15% and 0%. Kinds after the second are not shown.
  auto amount = [&](std::size_t i) { return i < amounts.size() ? amounts[i] : 0; };
  if (Image_AddAttributeIcon) Image_AddAttributeIcon->gameObject()->SetActive(!kinds.empty());
  if (!kinds.empty()) ShowAttribute(Image_AddAttributeIcon.get(), Text_AddAttribute.get(), Text_AddAttributeNum.get(), kinds[0], amount(0));
  if (Image_AddAttributeIcon2) Image_AddAttributeIcon2->gameObject()->SetActive(kinds.size() >= 2);
  if (kinds.size() >= 2)
    ShowAttribute(Image_AddAttributeIcon2.get(), Text_AddAttribute2.get(), Text_AddAttributeNum2.get(), kinds[1], amount(1));
}

// At most one of the three is visible: buy for an unowned item, equip for an owned one not in use,
// the mark for the one in use. With no selection all three are hidden. The equipped flag is reread
// here, while the owned flag is taken from the record.
void Package::UpdateButtons() {
  const PackageItemInfo* r = _currentPackageItemInfo.get();
  if (r) _currentPackageItemInfo->isEquip = GamePlayData::Instance().isEquiped(*r);
  Show(_buyBtn.get(), r && !r->isOwned);
  Show(_equipBtn.get(), r && r->isOwned && !r->isEquip);
  Show(_image_Used.get(), r && r->isOwned && r->isEquip);
}

// The price is checked against the balance of the item's own currency, then paid, and then the
// ownership is stored. Equip does the redrawing at the end.
void Package::OnClickBuyBtn() {
  if (!_currentPackageItemInfo) return;
  PackageItemInfo& item = *_currentPackageItemInfo;
  GamePlayData& data = GamePlayData::Instance();
  const bool diamonds = item.costAssetType == AssetType::Diamond;
  const int balance = diamonds ? data.GetCurrentDiamondNum() : data.GetCurrentCoinNum();
  // An exact balance is enough: 500 buys an item priced 500, while 499 does not.
  if (balance < item.price) {
    // From the lobby the confirm leads to the shop, at the currency that is short.
    const bool coins = item.costAssetType == AssetType::Coin;
    // Stays empty when a level is running, so the dialog then has no way to the shop.
    std::function<void()> toShop;
    if (UIMainController::instance && !UIGameController::instance)
      toShop = [coins] {
        if (!UIMainController::instance) return;
        UIMainController::instance->Push(UIType::ShopPlane);
        if (UIBaseWindow* w = UIWindowManager::GetInstance().GetWindow(UIType::ShopPlane))
          if (auto* shop = w->GetComponent<ShopPlane>())
            shop->ChangeContentParentTrans(coins ? ShopBeSoldType::Coin : ShopBeSoldType::Diamond);
      };
    CommonSecondLevelMenu::Show(AppText(44), AppText(46), false, std::move(toShop));
    Play(SoundType::Sound_Buy_Failed);
    return;
  }
  CommonSecondLevelMenu::Show(AppText(43), AppText(45), true, [] {});
  if (diamonds)
    data.AddDiamondNum(-item.price);
  else
    data.AddCoinNum(-item.price);
  Play(SoundType::Sound_BuyItem);
  if (item.packageType == PackageItemType::Bullet) data.AddOwnedBulletId(item.itemId);
  if (item.packageType == PackageItemType::Weapon) data.AddOwnedWeaponId(item.itemId);
  // Read back from the data instead of being set to true, so the record shows what was really
  // stored. It must come before Equip, whose button update uses this flag.
  item.isOwned = data.isOwned(item);
  Equip();
}

void Package::OnClickEquipBtn() { Equip(); }

void Package::Equip() {
  if (!_currentPackageItemInfo) return;
  // Its own shared pointer keeps the record in hand while the rebuild at the end may replace or
  // clear the current selection.
  std::shared_ptr<PackageItemInfo> item = _currentPackageItemInfo;
  GamePlayData& data = GamePlayData::Instance();
  if (item->packageType == PackageItemType::Bullet) {
    data.SetCurrentEquipBulletId(item->itemId);
    Play(SoundType::Sound_Use_Bullet);
  } else if (item->packageType == PackageItemType::Weapon) {
    data.SetCurrentEquipWeaponId(item->itemId);
    // A weapon brings its own scope, so both ids are stored together; changing one alone would
    // leave the old weapon's scope in use.
    data.SetCurrentEquipScopeID(item->ScopeId);
    Play(SoundType::Sound_Use_Weapon);
  } else {
    return;  // only weapons and bullets are equipped here
  }
  item->isEquip = true;
  // The cell still belongs to this item here; after the rebuild below it may hold another, because
  // the new order moves the equipped item to the front.
  if (_currentGoodsItem) _currentGoodsItem->Init(item);
  UpdateButtons();
  OnPackageGoodsTypeChanged(_currentGoodsItemType, true);
}

void Package::OnClickQuitBtn() {
  // Opened from a level scene the window sits on that scene's stack; in the lobby on the main one.
  if (UIGameController::instance)
    UIGameController::instance->Pop();
  else if (UIMainController::instance)
    UIMainController::instance->Pop();
}

// No fields of its own are registered, which fits Awake finding the parts by name.
ENGINE_REGISTER_COMPONENT(Package, [](auto& t) { t.template Base<UIBaseWindow>(); });
