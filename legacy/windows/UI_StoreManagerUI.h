#pragma once
// The range menu's store: boosters for gold.
#include <string>
#include <vector>

#include "legacy/windows/UI_RangeWindow.h"
#include "platform/engine/Object.h"

namespace engine {
class Transform;
}
class ShootingGameBooster;
class UI_Store_ItemUI;

class UI_StoreManagerUI : public UI_RangeWindow<UI_StoreManagerUI> {
 public:
  struct StoreItemData {
    /// The booster (a resource kept for the run).
    engine::Ref<ShootingGameBooster> booster;
    int price = 0;
    /// Boosters per purchase.
    int count = 1;
    std::string name;
  };
  static constexpr const char* kPurchased = "Purchase success!";

  engine::Ref<UI_Store_ItemUI> itemUI;
  engine::Ref<engine::Transform> itemUIRoot;
  std::vector<StoreItemData> itemDatas;
  std::vector<engine::Ref<UI_Store_ItemUI>> itemUIs;

  void Buy(int index);

  void Awake() override;
};
