/*
 * Shows an upgrade offer during a level and, once it is bought, moves the player on to the
 * inventory. InitUpgradePackageItem looks up the offered records and draws one of them in the 3D
 * preview with its bonuses. The stored records are used again by BuySuccess, to write the upgrade
 * and to choose the inventory tab. The window should be enabled before it is initialised, since
 * enabling is what creates the preview.
 */
#include "economy/PackageUpgrade.h"

#include "app/events/EventTriggerListener.h"
#include "app/utility/GameUtility.h"
#include "app/windows/UIGameController.h"
#include "app/windows/UIWindowManager.h"
#include "data/GamePlayData.h"
#include "economy/Package.h"
#include "economy/PurchaseManage.h"
#include "economy/Show3DModel.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"

void PackageUpgrade::Awake() {
  engine::GameObject* go = gameObject();
  _closeBtn = GameUtility::FindDeepChild<engine::ui::Button>(go, "Button_Close");
  _buyBtn = GameUtility::FindDeepChild<engine::ui::Button>(go, "Button_Buy");
  Image_AddAttributeIcon = GameUtility::FindDeepChild<engine::ui::Image>(go, "Image_AddAttributeIcon");
  Text_AddAttribute = GameUtility::FindDeepChild<engine::ui::Text>(go, "Text_AddAttribute");
  Text_AddAttributeNum = GameUtility::FindDeepChild<engine::ui::Text>(go, "Text_AddAttributeNum");
  Image_AddAttributeIcon2 = GameUtility::FindDeepChild<engine::ui::Image>(go, "Image_AddAttributeIcon2");
  Text_AddAttribute2 = GameUtility::FindDeepChild<engine::ui::Text>(go, "Text_AddAttribute2");
  Text_AddAttributeNum2 = GameUtility::FindDeepChild<engine::ui::Text>(go, "Text_AddAttributeNum2");
  if (engine::Transform* t = GameUtility::FindDeepChild(go, "Content")) _content = t->gameObject();
  EventTriggerListener::OnClickAddListener(_closeBtn.get(), [] {
    if (UIGameController::instance) UIGameController::instance->Pop();
  }, true);
  EventTriggerListener::OnClickAddListener(_buyBtn.get(), [this] {
    // The tap only starts the purchase; the upgrade itself is written in BuySuccess.
    if (PurchaseManage::instance) PurchaseManage::instance->BuyProduct(_specialGiftBoxProductId);
  }, true);
}

void PackageUpgrade::OnEnable() {
  if (!_show3Dmodel) _show3Dmodel = Show3DModel::FindOrCreate(transform()->parent());
  if (_show3Dmodel) _show3Dmodel->gameObject()->SetActive(true);
}

// Switches off the whole preview object, not just its camera as the inventory does.
void PackageUpgrade::OnDisable() {
  if (_show3Dmodel) _show3Dmodel->gameObject()->SetActive(false);
}

std::string PackageUpgrade::AddAttributeTypeToString(AddAttribute attribute) { return Package::AddAttributeTypeToString(attribute); }

void PackageUpgrade::InitUpgradePackageItem(int weaponId, int scopeId, int bulletId) {
  (void)scopeId;  // the scope record stays as it was
  GamePlayData& data = GamePlayData::Instance();
  // Looks in the table of the kind and then for the id; a miss at either step gives null. Using
  // find keeps unknown kinds and ids from being inserted as empty entries.
  auto find = [&](PackageItemType kind, int id) -> std::shared_ptr<PackageItemInfo> {
    auto table = data.packageType2InfoDic.find(kind);
    if (table == data.packageType2InfoDic.end()) return nullptr;
    auto it = table->second.find(id);
    return it == table->second.end() ? nullptr : it->second;
  };
  _weapondInfo = find(PackageItemType::Weapon, weaponId);
  _bulletInfo = find(PackageItemType::Bullet, bulletId);
  UpdateInfoShow();
}

void PackageUpgrade::UpdateInfoShow() {
  // The first record present wins, in the order weapon, scope, bullet. With an unknown weapon id,
  // no scope record and a known bullet id, the bullet is shown; with none found the old picture
  // and texts remain.
  std::shared_ptr<PackageItemInfo> shown = _weapondInfo ? _weapondInfo : _scopeInfo ? _scopeInfo : _bulletInfo;
  if (!shown) return;
  if (_show3Dmodel) _show3Dmodel->UpdateShow3DModelInfo(shown, false);
  const auto& kinds = shown->_addAttributeList;
  const auto& amounts = shown->_addAttributeNumList;
  auto amount = [&](std::size_t i) { return i < amounts.size() ? amounts[i] : 0; };
  if (!kinds.empty()) Package::ShowAttribute(Image_AddAttributeIcon.get(), Text_AddAttribute.get(), Text_AddAttributeNum.get(), kinds[0], amount(0));
  if (Image_AddAttributeIcon2) Image_AddAttributeIcon2->gameObject()->SetActive(kinds.size() >= 2);
  if (kinds.size() >= 2)
    Package::ShowAttribute(Image_AddAttributeIcon2.get(), Text_AddAttribute2.get(), Text_AddAttributeNum2.get(), kinds[1], amount(1));
}

// Reads the stored records after closing this window, so the object must survive its own Pop.
void PackageUpgrade::BuySuccess() {
  UIGameController* game = UIGameController::instance.get();
  if (game) game->Pop();
  // Written before the inventory opens, so that its owned list is built from the upgraded data. A
  // missing record is passed as id 0. This happens even when no level controller exists.
  GamePlayData::Instance().UpgradePackageId(_weapondInfo ? _weapondInfo->itemId : 0, _scopeInfo ? _scopeInfo->itemId : 0,
                                            _bulletInfo ? _bulletInfo->itemId : 0);
  if (!game) return;
  game->Push(UIType::Package);
  UIBaseWindow* w = UIWindowManager::GetInstance().GetWindow(UIType::Package);
  auto* package = w ? w->GetComponent<Package>() : nullptr;
  // The goods tab has to be chosen before the kind tab, because turning on the kind tab uses up
  // the target at once. In the other order the full list would open and the target would wait for
  // the next kind change.
  if (!package) return;
  package->targetGoodsType = GoodsType::Owned;
  package->UpdatePackageItemType(_weapondInfo  ? PackageItemType::Weapon
                                 : _scopeInfo  ? PackageItemType::SniperScope
                                 : _bulletInfo ? PackageItemType::Bullet
                                               : PackageItemType::Weapon);
}

ENGINE_REGISTER_COMPONENT(PackageUpgrade, [](auto& t) { t.template Base<UIBaseWindow>(); });
