/*
 * Fills a window with rows for other games and refreshes them when the icon list changes.
 * OnWindowEnable either builds the rows at once from a list already held by the manager or starts
 * a load, with the loading tip up until UpdateMoreGameItems finds data. Rows are kept between
 * refreshes: each one hides and clears them, refills from the front and creates only the
 * shortfall.
 */
#include "economy/MoreGamePlane.h"

#include <algorithm>

#include "app/events/EventDispatcher.h"
#include "app/events/EventTriggerListener.h"
#include "app/utility/GameUtility.h"
#include "app/windows/UIGameController.h"
#include "app/windows/UIMainController.h"
#include "economy/MoreGameItem.h"
#include "economy/PromotionGameManager.h"
#include "lobby/GameLobby.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Objects.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/GridLayoutGroup.h"
#include "platform/engine/ui/RectTransform.h"

MoreGamePlane* MoreGamePlane::Insatance = nullptr;

namespace {
EventManager& Bus() { return EventDispatcher::GetInstance().GetEventManagerInstance(); }
}  // namespace

void MoreGamePlane::Awake() {
  Insatance = this;
  engine::GameObject* go = gameObject();
  if (engine::Transform* t = GameUtility::FindDeepChild(go, "MoreGameItem")) {
    _moreGameItem = t->gameObject();
    // This row serves as the template for the others, so it stays hidden and its copies are
    // activated one by one.
    _moreGameItem->SetActive(false);
  }
  if (engine::Transform* t = GameUtility::FindDeepChild(go, "Image_Loading")) _loadingTips = t->gameObject();
  _closeBtn = GameUtility::FindDeepChild<engine::ui::Button>(go, "Button_Close");
  if (engine::Transform* t = GameUtility::FindDeepChild(go, "AdsGridLayOut")) _layOut = t->gameObject()->GetComponent<engine::ui::GridLayoutGroup>();
  bgLeft = GameUtility::FindDeepChild(go, "Image_BG_Left");
  bgRight = GameUtility::FindDeepChild(go, "Image_BG_Right");
  EventTriggerListener::OnClickAddListener(_closeBtn.get(), [this] {
    // In the lobby the window is closed through UIMainController. It hides itself only when that
    // route is unavailable and no UIGameController exists.
    if (GameLobby::Instance() && UIMainController::instance) UIMainController::instance->HttpPop();
    else if (!UIGameController::GetInstance()) gameObject()->SetActive(false);
  }, false);
}

void MoreGamePlane::OnDestroy() {
  // Another instance's Awake may have taken over the pointer, so only its current owner clears it.
  if (Insatance == this) Insatance = nullptr;
}

void MoreGamePlane::OnWindowEnable() {
  // Subscribed before the load below starts, so a change announced during loading is not missed.
  Bus().AddEventListener("On_Common_Recommented_Icon_Chanegd", this, &MoreGamePlane::UpdateMoreGameItems);
  if (_loadingTips) _loadingTips->SetActive(true);
  PromotionGameManager* manager = PromotionGameManager::instance;
  if (manager && !manager->CommonPromotionGameInfoList().empty()) UpdateMoreGameItems();
  else if (manager) manager->LocalLoadJsonData();
}

void MoreGamePlane::OnWindwoDisable() {
  Bus().RemoveEventListener("On_Common_Recommented_Icon_Chanegd", this, &MoreGamePlane::UpdateMoreGameItems);
}

void MoreGamePlane::UpdateMoreGameItems() {
  PromotionGameManager* manager = PromotionGameManager::instance;
  if (!manager || manager->CommonPromotionGameInfoList().empty()) return;
  if (_loadingTips) _loadingTips->SetActive(false);
  auto list = manager->GetMoreGameIconListWithOutSelf();
  // Lower weights come first, and equal ones keep the manager's order: weights 2, 1, 2 become 1,
  // then the first 2, then the second.
  std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.showWeight < b.showWeight; });
  for (auto& row : _moreGameItemList) {
    if (!row) continue;
    row->gameObject()->SetActive(false);
    row->Clear();
  }
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (_moreGameItemList.size() <= i) {
      // Without a template or layout no row can be added, but those already refilled stay visible.
      if (!_moreGameItem || !_layOut) return;
      engine::GameObject* go = engine::Instantiate(_moreGameItem.get(), _layOut->transform());
      go->SetActive(true);
      go->transform()->SetLocalScale({1, 1, 1});
      go->transform()->SetLocalPosition({0, 0, 0});
      _moreGameItemList.emplace_back(go->GetComponent<MoreGameItem>());
    }
    MoreGameItem* row = _moreGameItemList[i].get();
    if (!row) continue;
    row->gameObject()->SetActive(true);
    row->UpdateMoreGameItem(list[i]);
  }
}

void MoreGamePlane::UpdateMoreGameBgSize(float width, float height) {
  // The cast gives null for a missing transform or one of another type, so either side can be
  // skipped alone. A width of 1000 makes each side 500 wide.
  for (engine::Transform* t : {bgLeft.get(), bgRight.get()})
    if (auto* r = dynamic_cast<engine::ui::RectTransform*>(t)) r->SetSizeDelta({width * 0.5f, height});
}

ENGINE_REGISTER_COMPONENT(MoreGamePlane, [](auto& t) { t.template Base<UIBaseWindow>(); });
