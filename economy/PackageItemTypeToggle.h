#pragma once
// A kind tab of the inventory (weapons, bullets): turning it on announces the kind
// ("On_PackageItem_Type_Changed"); its label takes the on or off colours.
#include <string>

#include "data/PackageItemType.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace engine::ui {
class Shadow;
class Text;
class Toggle;
}  // namespace engine::ui

class PackageItemTypeToggle : public engine::Component {
 public:
  /// The kind it stands for (set in the template).
  PackageItemType _packageItemType = PackageItemType::Weapon;
  std::string onColor16String = "#343333";
  std::string offColor16String = "#ffffff";
  engine::Ref<engine::ui::Toggle> _toggle;
  engine::Ref<engine::ui::Text> _text;

  bool IsOn() const { return _ison; }
  /// A change announces the kind when it turns on and recolours the label.
  void SetIsOn(bool on);

  void Awake() override;
  void OnEnable() override;

 private:
  void ShowColors();
  bool _ison = false;
};
