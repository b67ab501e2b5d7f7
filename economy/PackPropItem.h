#pragma once
// A prop counter on a button (no-wind or extra-bullet props): with one prop or none a tap leads to
// the shop (in the lobby) or says where to get more (in a level); with plenty it suggests a level.
#include "data/ShopBeSoldType.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

class PackPropItem : public engine::Component {
 public:
  engine::Ref<engine::ui::Button> _buyBtn;
  engine::Ref<engine::ui::Text> _numTxt;
  /// Which props it counts (set in the template).
  ShopBeSoldType _itemType = ShopBeSoldType::Prop_AddBullet;
  /// The count shown last.
  int _currentPropNum = 0;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnClickBuyBtn();

 private:
  void ShowNum();
};
