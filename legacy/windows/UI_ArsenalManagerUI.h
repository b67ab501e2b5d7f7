#pragma once
// The range menu's arsenal: pages of guns, red-dot sights and bullets, each item's turning model
// and property, and buying and choosing. The choices go to the level controller's class-wide
// gun, sight and bullet (so they apply to the next level) and are stored by index.
#include <memory>
#include <vector>

#include "legacy/ShootingPropertyValue.h"
#include "legacy/windows/UI_RangeWindow.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace engine {
class Camera;
class GameObject;
class RenderTexture;
class Sprite;
class Transform;
namespace ui {
class Image;
class RawImage;
class Text;
}  // namespace ui
}  // namespace engine
class GUI_Button;
class ShootingItem;
class UI_Arsenal_ItemUI;

class UI_ArsenalManagerUI : public UI_RangeWindow<UI_ArsenalManagerUI> {
 public:
  struct ItemInfo {
    ShootingPropertyValue propertyValue;
    engine::Ref<engine::Sprite> icon;
    bool isUnlock = false;
    int price = 0;
  };
  struct ItemData {
    /// The gun, sight or bullet (a resource kept for the run).
    engine::Ref<ShootingItem> itemObject;
    engine::Ref<engine::GameObject> m_uiModel;
    ItemInfo itemInfo;
    /// 0 gun, 1 sight, 2 bullet.
    int m_itemType = 0;
  };
  static constexpr const char* kChooseKeys[3] = {"PlayerChooseGunID", "PlayerChooseSnipeMirrorID", "PlayerChooseBulletID"};

  engine::Ref<engine::Camera> arsenalCamera;
  /// Shows the arsenal camera's picture.
  engine::Ref<engine::ui::RawImage> modelView;
  std::vector<ItemData> gunDatas, redDotDatas, bulletDatas;
  engine::Ref<UI_Arsenal_ItemUI> itemUI;
  engine::Ref<engine::Transform> itemUIRoot;
  engine::Ref<engine::Transform> gunRoot, redDotRoot, bulletRoot;
  engine::Ref<engine::ui::Image> propertyValueIcon;
  engine::Ref<engine::ui::Text> pageNameText, introductionText, propertyValueName, propertyValueText;
  engine::Ref<GUI_Button> gunsPageButton, redDotsPageButton, bulletsPageButton, buyButton, chooseButton;
  engine::Color buttonShowColor = engine::Color::white();
  engine::Color buttonHideColor{0.6f, 0.6f, 0.6f, 1};
  std::vector<engine::Ref<UI_Arsenal_ItemUI>> itemUIList;
  int pageID = -1;
  int itemID = 0;
  engine::Ref<UI_Arsenal_ItemUI> curShowItemUI;
  engine::Ref<engine::GameObject> curShowModel;
  std::unique_ptr<engine::RenderTexture> rt;

  void ShowItemList(int page);
  void ShowItem(int index);
  void Buy();
  void Choose();
  /// The page's list.
  std::vector<ItemData>& Page(int page);
  /// Whether `item` is the level controller's choice of its kind.
  static bool IsChosen(const ShootingItem* item, int kind);
  ItemData* currentItem();

  void Show() override;
  void Hide() override;
  void Awake() override;
  void OnDestroy() override;

 private:
  void RefreshButtons();
  void DrawItemButton(UI_Arsenal_ItemUI* ui, ItemData& data);
  static void ReadInfo(ItemData& data);
};
