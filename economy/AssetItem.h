#pragma once
// A coin or diamond balance with an add button that opens the shop at that currency's section.
#include "data/AssetType.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

class AssetItem : public engine::Component {
 public:
  /// Which balance it shows (set in the template).
  AssetType _assetType = AssetType::Coin;
  engine::Ref<engine::ui::Text> _numTxt;
  engine::Ref<engine::ui::Button> _addBtn;

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void ShowNum();
  void OnClickAdd();
};
