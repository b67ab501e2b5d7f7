#pragma once
// A goods tab of the inventory (all items, owned items): every setting on announces the goods type
// ("On_Package_Goods_Type_Changed" with false); its label takes the on or off colours.
#include <string>

#include "economy/GoodsType.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace engine::ui {
class Text;
class Toggle;
}  // namespace engine::ui

class PackageGoodsItemTypeToggle : public engine::Component {
 public:
  /// The goods it stands for (set in the template).
  GoodsType _goodsType = GoodsType::Standard;
  std::string onColor16String = "#343333";
  std::string offColor16String = "#e8e8e8";
  engine::Ref<engine::ui::Toggle> _toggle;
  engine::Ref<engine::ui::Text> _text;

  bool IsOn() const { return _ison; }
  void SetIsOn(bool on);

  void Awake() override;

 private:
  void ShowColors();
  bool _ison = false;
};
