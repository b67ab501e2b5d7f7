#pragma once
// One item cell of the inventory: picture, price or owned mark, equipped mark; its toggle is one
// of the cells' group, and turning it on selects the item.
#include <memory>

#include "data/PackageItemInfo.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"

namespace engine::ui {
class Image;
class Text;
class Toggle;
}  // namespace engine::ui

class GoodsItem : public engine::Component {
 public:
  engine::Ref<engine::GameObject> _owenedTxt;
  engine::Ref<engine::ui::Image> _itemSprite;
  engine::Ref<engine::ui::Image> _costTypeImg;
  engine::Ref<engine::ui::Text> _priceTxt;
  engine::Ref<engine::GameObject> _equipTips;
  engine::Ref<engine::ui::Toggle> _toggle;
  std::shared_ptr<PackageItemInfo> _pif;

  /// Shows the record, refreshing its owned and equipped state from the model.
  void Init(std::shared_ptr<PackageItemInfo> pif);
  /// Off and hidden.
  void Clear();
  bool IsOn() const { return _ison; }
  /// On announces the selection ("On_Package_Selected_Changed").
  void SetIsOn(bool on);

  void Awake() override;

 private:
  bool _ison = false;
};
