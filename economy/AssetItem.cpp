/*
 * Shows one currency balance and keeps it current by listening for the balance-changed event while
 * enabled. Both the first display and later updates go through ShowNum, which reads the amount
 * from GamePlayData. The add button opens the shop and moves it to the section for this currency.
 */
#include "economy/AssetItem.h"

#include <string>

#include "app/events/EventDispatcher.h"
#include "app/events/EventTriggerListener.h"
#include "app/utility/GameUtility.h"
#include "app/windows/BottomButtonControl.h"
#include "app/windows/UIMainController.h"
#include "app/windows/UIWindowManager.h"
#include "data/GamePlayData.h"
#include "economy/ShopPlane.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Text.h"

void AssetItem::Awake() {
  _numTxt = GameUtility::FindDeepChild<engine::ui::Text>(gameObject(), "Text_Num");
  _addBtn = GameUtility::FindDeepChild<engine::ui::Button>(gameObject(), "Button_Add");
  if (_numTxt) _numTxt->SetText("0");
  EventTriggerListener::OnClickAddListener(_addBtn.get(), [this] { OnClickAdd(); }, true);
}

// The event reports changes only, so without this first read the text would stay at the "0" set in
// Awake.
void AssetItem::Start() { ShowNum(); }

void AssetItem::OnEnable() {
  EventDispatcher::GetInstance().GetEventManagerInstance().AddEventListener("On_Asset_Num_Changed", this, &AssetItem::ShowNum);
}

void AssetItem::OnDisable() {
  EventDispatcher::GetInstance().GetEventManagerInstance().RemoveEventListener("On_Asset_Num_Changed", this, &AssetItem::ShowNum);
}

// An item of type Money matches neither branch and keeps its text.
void AssetItem::ShowNum() {
  if (!_numTxt) return;
  GamePlayData& d = GamePlayData::Instance();
  if (_assetType == AssetType::Diamond) _numTxt->SetText(std::to_string(d.GetCurrentDiamondNum()));
  else if (_assetType == AssetType::Coin) _numTxt->SetText(std::to_string(d.GetCurrentCoinNum()));
}

void AssetItem::OnClickAdd() {
  if (BottomButtonControl::Instance) BottomButtonControl::Instance->SetCurrentButtonIndex(5);
  if (!UIMainController::instance) return;
  // The push comes before the lookup, so that the shop window can be found and moved to its
  // section. Coin goes to the coin section; Diamond and Money both go to the diamond section.
  UIMainController::instance->Push(UIType::ShopPlane);
  if (UIBaseWindow* w = UIWindowManager::GetInstance().GetWindow(UIType::ShopPlane))
    if (auto* shop = w->GetComponent<ShopPlane>())
      shop->ChangeContentParentTrans(_assetType == AssetType::Coin ? ShopBeSoldType::Coin : ShopBeSoldType::Diamond);
}

ENGINE_REGISTER_ENUM(AssetType, {{"Coin", 1}, {"Diamond", 2}, {"Money", 3}});
ENGINE_REGISTER_COMPONENT(AssetItem, [](auto& t) {
  t.template Base<engine::Component>().Field("_assetType", &AssetItem::_assetType);
});
