#pragma once
// The shop window: coin and diamond packs for money, props for coins or diamonds, in three grids
// of one scrolled content (coins at the top, then diamonds, then props).
#include <vector>

#include "app/windows/UIBaseWindow.h"
#include "data/ShopBeSoldType.h"
#include "platform/engine/Object.h"

namespace engine::ui {
class GridLayoutGroup;
class RectTransform;
}  // namespace engine::ui
class ShopItem;

class ShopPlane : public UIBaseWindow {
 public:
  /// The window while it exists.
  static engine::Ref<ShopPlane> Instance;
  /// Where the content stands to show each section.
  static constexpr float kCoinY = 0, kDiamondY = 750, kPropY = 1370;

  engine::Ref<engine::ui::GridLayoutGroup> _diamondGrid;
  engine::Ref<engine::ui::GridLayoutGroup> _coinGrid;
  engine::Ref<engine::ui::GridLayoutGroup> _propGrid;
  std::vector<engine::Ref<ShopItem>> _shopitemList;
  engine::Ref<engine::ui::RectTransform> _parentTrans;
  /// The horizontal gap of the grids: three cells and four equal gaps fill the screen's width.
  float gridLayoutSpaceX = 20;

  /// Scrolls to the section of the goods kind (coins at the top); other kinds change nothing.
  void ChangeContentParentTrans(ShopBeSoldType type);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void OnWindowEnable() override;
  void OnWindowEnter() override;
  void OnWindowExit() override;
  void OnWindwoDisable() override;

 private:
  void SetSparkles(bool on);
  void MarkTab();
};
