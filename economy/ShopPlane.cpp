/*
 * Builds the shop window and keeps its effects in step with its visibility. Awake finds the three
 * grids and spaces them to the screen width, then Start fills them with one ShopItem cell per
 * table row, up to a limit for packs. The cells are kept in _shopitemList, through which the
 * window events switch the sparkles on and off. Showing the window also marks its tab in the
 * bottom bar.
 */
#include "economy/ShopPlane.h"

#include <cmath>

#include "app/utility/GameUtility.h"
#include "app/utility/ResourceManager.h"
#include "app/windows/BottomButtonControl.h"
#include "data/GameConfig.h"
#include "data/GamePlayData.h"
#include "economy/ShopItem.h"
#include "platform/engine/Objects.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/ui/GridLayoutGroup.h"
#include "platform/engine/ui/RectTransform.h"

engine::Ref<ShopPlane> ShopPlane::Instance;

void ShopPlane::Awake() {
  engine::GameObject* go = gameObject();
  _diamondGrid = GameUtility::FindDeepChild<engine::ui::GridLayoutGroup>(go, "DiamondGrid");
  _coinGrid = GameUtility::FindDeepChild<engine::ui::GridLayoutGroup>(go, "CoinGrid");
  _propGrid = GameUtility::FindDeepChild<engine::ui::GridLayoutGroup>(go, "PropGrid");
  if (engine::Transform* t = GameUtility::FindDeepChild(go, "Content"))
    _parentTrans = dynamic_cast<engine::ui::RectTransform*>(t);
  // Set ahead of the early return below, so the window can be reached even without a coin grid.
  Instance = this;
  if (!_coinGrid) return;
  // The coin grid's cell width serves all three grids. With a screen 1080 wide and cells of 300,
  // (1080 - 900) / 4 gives gaps of 45. When three cells are wider than the screen, fabs turns the
  // negative result into a positive gap.
  gridLayoutSpaceX = std::floor(std::fabs((GameConfig::realScreenWidth() - 3 * _coinGrid->cellSize().x) / 4));
  for (engine::ui::GridLayoutGroup* grid : {_diamondGrid.get(), _coinGrid.get(), _propGrid.get()}) {
    if (!grid) continue;
    grid->SetSpacing({gridLayoutSpaceX, 20});
    engine::ui::RectOffset padding = grid->padding();
    // The left margin equals the gap between cells; the other sides keep their padding.
    padding.left = int(gridLayoutSpaceX);
    grid->SetPadding(padding);
  }
}

void ShopPlane::OnDestroy() {
  // Cleared only if it still points here, so that destroying an old window does not drop a newer
  // one.
  if (Instance.get() == this) Instance = nullptr;
}

void ShopPlane::Start() {
  engine::GameObject* cell = ResourceManager::GetInstance().GetShopItem();
  _shopitemList.clear();
  if (!cell) return;
  auto& table = GamePlayData::Instance().shopBeSoldType2ShopItemInfoDic;
  auto rows = [&](ShopBeSoldType kind) {
    // Uses find because operator[] would insert an empty entry into the shared table for a missing
    // kind.
    auto it = table.find(kind);
    return it == table.end() ? std::vector<std::shared_ptr<ShopItemInfo>>{} : it->second;
  };
  // Adds cells in table order and leaves out rows beyond the limit: with a limit of 6, a list of 8
  // shows its first 6.
  auto make = [&](engine::ui::GridLayoutGroup* grid, const std::vector<std::shared_ptr<ShopItemInfo>>& list, std::size_t limit) {
    if (!grid) return;
    for (std::size_t i = 0; i < list.size() && i < limit; ++i) {
      engine::GameObject* go = engine::Instantiate(cell, grid->transform());
      go->transform()->SetLocalScale({1, 1, 1});
      engine::Vector3 e = go->transform()->localEulerAngles();
      go->transform()->SetLocalEulerAngles({e.x, e.y, 0});
      auto* item = go->GetComponent<ShopItem>();
      if (!item) continue;
      item->Init(list[i]);
      _shopitemList.emplace_back(item);
    }
  };
  make(_diamondGrid.get(), rows(ShopBeSoldType::Diamond), 6);
  make(_coinGrid.get(), rows(ShopBeSoldType::Coin), 6);
  // Both prop kinds go into one grid, so the Prop_NoWind cells come before the Prop_AddBullet
  // ones. SIZE_MAX means no limit.
  make(_propGrid.get(), rows(ShopBeSoldType::Prop_NoWind), SIZE_MAX);
  make(_propGrid.get(), rows(ShopBeSoldType::Prop_AddBullet), SIZE_MAX);
}

void ShopPlane::ChangeContentParentTrans(ShopBeSoldType type) {
  float y = 0;
  switch (type) {
    case ShopBeSoldType::Prop_NoWind:
    case ShopBeSoldType::Prop_AddBullet: y = kPropY; break;
    case ShopBeSoldType::Diamond: y = kDiamondY; break;
    case ShopBeSoldType::Coin: y = kCoinY; break;
    default: return;
  }
  if (_parentTrans) _parentTrans->SetAnchoredPosition({0, y});
}

// Sets a state and does not toggle it, so enable and enter can both arrive without harm. Cells
// that no longer exist are skipped.
void ShopPlane::SetSparkles(bool on) {
  for (auto& item : _shopitemList)
    if (item) item->SetParticleState(on);
}

void ShopPlane::MarkTab() {
  if (BottomButtonControl::Instance) BottomButtonControl::Instance->CurrentUIType(UIType::ShopPlane);
}

void ShopPlane::OnWindowEnable() {
  SetSparkles(true);
  MarkTab();
}

void ShopPlane::OnWindowEnter() {
  SetSparkles(true);
  MarkTab();
}

void ShopPlane::OnWindowExit() { SetSparkles(false); }
void ShopPlane::OnWindwoDisable() { SetSparkles(false); }

ENGINE_REGISTER_COMPONENT(ShopPlane, [](auto& t) { t.template Base<UIBaseWindow>(); });
