#pragma once
// The inventory window: kind tabs (weapons, bullets) and goods tabs (all, owned) over a grid of
// item cells; the selected item turns in the 3D preview with its price and bonuses, and can be
// bought with coins or diamonds or equipped.
#include <memory>
#include <string>
#include <vector>

#include "app/windows/UIBaseWindow.h"
#include "data/AddAttribute.h"
#include "data/PackageItemInfo.h"
#include "data/PackageItemType.h"
#include "economy/GoodsType.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"

namespace engine::ui {
class Image;
class RawImage;
class Text;
class ToggleGroup;
}  // namespace engine::ui
namespace tween {
class TweenAnimation;
}
class GoodsItem;
class PackageGoodsItemTypeToggle;
class PackageItemTypeToggle;
class Show3DModel;
class SlefRotate;

class Package : public UIBaseWindow {
 public:
  engine::Ref<Show3DModel> _show3Dmodel;
  std::vector<engine::Ref<PackageItemTypeToggle>> _packItemTypeList;
  std::vector<engine::Ref<PackageGoodsItemTypeToggle>> _packGoodsTypeList;
  /// Every cell made so far (cells are reused, never destroyed).
  std::vector<engine::Ref<GoodsItem>> _showGoodsItemList;
  engine::Ref<engine::ui::ToggleGroup> _goodsItemGrid;
  PackageItemType _currentPackageItemType = PackageItemType::Null;
  PackageItemType _oldPackageType = PackageItemType::Null;
  GoodsType _currentGoodsItemType = GoodsType::Null;
  /// The goods tab the next kind change selects (the reward boxes ask for the owned weapons);
  /// used once, then back to Null (all goods).
  GoodsType targetGoodsType = GoodsType::Null;
  std::shared_ptr<PackageItemInfo> _currentPackageItemInfo;
  engine::Ref<GoodsItem> _currentGoodsItem;

  engine::Ref<engine::ui::Text> _text_ModelPrice;
  engine::Ref<engine::ui::Image> _image_ModelCostType;
  engine::Ref<engine::ui::Image> Image_AddAttributeIcon, Image_AddAttributeIcon2;
  engine::Ref<engine::ui::Text> Text_AddAttribute, Text_AddAttributeNum, Text_AddAttribute2, Text_AddAttributeNum2;
  engine::Ref<engine::GameObject> _buyBtn, _equipBtn, _image_Used;
  engine::Ref<engine::GameObject> _noPropPlane;
  engine::Ref<engine::GameObject> _quitPackageBtn;
  engine::Ref<SlefRotate> _rotatePlane;
  engine::Ref<tween::TweenAnimation> _fadeUI;
  /// Shows what the preview camera draws.
  engine::Ref<engine::ui::RawImage> _modelImage;

  /// Turns on the kind tab of `pit` and the others off.
  void UpdatePackageItemType(PackageItemType pit);
  /// Shows the window's own quit button (opened from a level scene, where no tab bar is).
  void WithQuitBtnPackage();
  void OnClickBuyBtn();
  void OnClickEquipBtn();
  void OnClickQuitBtn();

  /// The listing order: equipped first, then owned, then coin before diamond prices, cheaper
  /// before dearer, and by id. A strict weak ordering, so any sort may use it.
  static bool GoodsOrder(const PackageItemInfo& a, const PackageItemInfo& b);
  /// The text of a bonus kind's name (power, wind resistance, zoom).
  static std::string AddAttributeTypeToString(AddAttribute attribute);
  /// Fills a bonus line: icon, name and amount in percent.
  static void ShowAttribute(engine::ui::Image* icon, engine::ui::Text* name, engine::ui::Text* amount, AddAttribute kind,
                            int percent);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  /// Shown by a push (a tab, the reward boxes, the profile): the tab bar marks the inventory.
  void OnWindowEnable() override;
  void OnWindowEnter() override;
  /// A main window went over it: the preview stops drawing until it is back on top.
  void OnWindowExit() override;

 private:
  void OnPackageItemTypeChanged(PackageItemType type);
  void OnPackageGoodsTypeChanged(GoodsType type, bool mustRefresh);
  void OnPackageSelectedChanged(std::shared_ptr<PackageItemInfo> info, GoodsItem* item);
  void EnsurePreview();
  void UpdateButtons();
  void Equip();
};
