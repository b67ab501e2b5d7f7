#pragma once
// The upgrade offer: a weapon, scope and bullet set for a store purchase, shown in the 3D preview
// with its bonuses; after the purchase it equips the set and opens the inventory. A level-scene
// window that nothing opens yet.
#include <memory>
#include <string>

#include "app/windows/UIBaseWindow.h"
#include "data/AddAttribute.h"
#include "data/PackageItemInfo.h"
#include "platform/engine/Object.h"

namespace engine {
class GameObject;
namespace ui {
class Button;
class Image;
class Text;
}  // namespace ui
}  // namespace engine
class Show3DModel;

class PackageUpgrade : public UIBaseWindow {
 public:
  engine::Ref<engine::ui::Button> _closeBtn;
  engine::Ref<engine::ui::Button> _buyBtn;
  engine::Ref<engine::ui::Image> Image_AddAttributeIcon, Image_AddAttributeIcon2;
  engine::Ref<engine::ui::Text> Text_AddAttribute, Text_AddAttributeNum, Text_AddAttribute2, Text_AddAttributeNum2;
  engine::Ref<engine::GameObject> _content;
  engine::Ref<Show3DModel> _show3Dmodel;
  std::shared_ptr<PackageItemInfo> _weapondInfo;
  std::shared_ptr<PackageItemInfo> _scopeInfo;
  std::shared_ptr<PackageItemInfo> _bulletInfo;
  /// The product to buy; nothing sets it, so the store refuses the purchase.
  std::string _specialGiftBoxProductId;

  /// Takes the weapon and bullet records of those ids (the scope record is kept as it was).
  void InitUpgradePackageItem(int weaponId, int scopeId, int bulletId);
  /// Shows the offer in the preview: the weapon, else the scope, else the bullet.
  void UpdateInfoShow();
  /// After the purchase: closes, equips the set and opens the inventory on the owned goods.
  void BuySuccess();
  static std::string AddAttributeTypeToString(AddAttribute attribute);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
};
