/*
 * Keeps a button's number in step with the stored prop count and picks what a tap does from that
 * number. While enabled, the component listens for the prop-count event and rereads GamePlayData
 * on it. The tap handler then works from the cached count and does not read the data again. Where
 * a tap leads also depends on which scene controller exists, the lobby's or the level's.
 */
#include "economy/PackPropItem.h"

#include <string>

#include "app/events/EventDispatcher.h"
#include "app/events/EventStringEnum.h"
#include "app/events/EventTriggerListener.h"
#include "app/utility/AppText.h"
#include "app/utility/GameUtility.h"
#include "app/windows/BottomButtonControl.h"
#include "app/windows/CommonSecondLevelMenu.h"
#include "app/windows/UIGameController.h"
#include "app/windows/UIMainController.h"
#include "app/windows/UIWindowManager.h"
#include "data/GamePlayData.h"
#include "economy/ShopPlane.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Text.h"

namespace {
EventManager& Bus() { return EventDispatcher::GetInstance().GetEventManagerInstance(); }
}  // namespace

void PackPropItem::Awake() {
  _buyBtn = GetComponent<engine::ui::Button>();
  _numTxt = GameUtility::FindDeepChild<engine::ui::Text>(gameObject(), "Text_Num");
  EventTriggerListener::OnClickAddListener(_buyBtn.get(), [this] { OnClickBuyBtn(); }, true);
}

void PackPropItem::OnEnable() {
  // Drawn once by hand, because changes made while the component was disabled were not heard.
  ShowNum();
  Bus().AddEventListener(EventStringEnum::OnPropNumBeChanged, this, &PackPropItem::ShowNum);
}

void PackPropItem::OnDisable() { Bus().RemoveEventListener(EventStringEnum::OnPropNumBeChanged, this, &PackPropItem::ShowNum); }

// An item type other than the two props leaves the cached count as it was, 0 at the start, so a
// tap then takes the low-count branch.
void PackPropItem::ShowNum() {
  GamePlayData& data = GamePlayData::Instance();
  if (_itemType == ShopBeSoldType::Prop_NoWind)
    _currentPropNum = data.NoWindPropNum();
  else if (_itemType == ShopBeSoldType::Prop_AddBullet)
    _currentPropNum = data.AddBulletPropNum();
  if (_numTxt) _numTxt->SetText(std::to_string(_currentPropNum));
}

void PackPropItem::OnClickBuyBtn() {
  const bool prop = _itemType == ShopBeSoldType::Prop_NoWind || _itemType == ShopBeSoldType::Prop_AddBullet;
  // A count of 0 or 1 goes this way; 2 is the first count that reaches the level suggestion below.
  if (_currentPropNum <= 1) {
    if (BottomButtonControl::Instance) BottomButtonControl::Instance->SetCurrentButtonIndex(5);
    if (UIMainController::instance) {
      UIMainController::instance->Push(UIType::ShopPlane);
      if (UIBaseWindow* w = UIWindowManager::GetInstance().GetWindow(UIType::ShopPlane))
        if (auto* shop = w->GetComponent<ShopPlane>()) shop->ChangeContentParentTrans(ShopBeSoldType::Prop_NoWind);
    } else if (UIGameController::instance) {
      CommonSecondLevelMenu::Show(AppText(3), AppText(35), false, [] {});
    }
    return;
  }
  if (!prop || !UIMainController::instance) return;
  CommonSecondLevelMenu::Show(AppText(3), AppText(36), false, [] {
    // The controller is tested again because this runs from the dialog, after the handler has
    // returned.
    if (UIMainController::instance) UIMainController::instance->Push(UIType::SingeGameLevel);
  });
}

ENGINE_REGISTER_ENUM(ShopBeSoldType, {{"Coin", 1}, {"Diamond", 2}, {"Prop_NoWind", 3}, {"Prop_AddBullet", 4}});
ENGINE_REGISTER_COMPONENT(PackPropItem, [](auto& t) {
  t.template Base<engine::Component>().Field("_itemType", &PackPropItem::_itemType);
});
