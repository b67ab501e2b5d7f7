/*
 * Hosts the two wheels and decides which is visible. Opening settles prizes left from an
 * interrupted draw, clears the drawing state and picks the starting tab by whether the free daily
 * draw is available. _isDrawing is the lock shared by the close button and the tabs:
 * SetQuitBtnState sets it and ChangeLuckDrawPlane obeys it. The static pointer lets the result
 * panel reach this window to switch tabs.
 */
#include "economy/LuckDrawPlane.h"

#include <vector>

#include "app/events/EventTriggerListener.h"
#include "app/utility/GameUtility.h"
#include "app/utility/ResourceManager.h"
#include "app/windows/UIMainController.h"
#include "app/windows/UIWindowManager.h"
#include "data/GamePlayData.h"
#include "economy/LuckDrawPending.h"
#include "economy/LuckDrawTypePlane.h"
#include "economy/RecieveReward.h"
#include "lobby/GameLobby.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"

LuckDrawPlane* LuckDrawPlane::instacne = nullptr;

void LuckDrawPlane::Awake() {
  instacne = this;
  engine::GameObject* go = gameObject();
  _quitBtn = GameUtility::FindDeepChild<engine::ui::Button>(go, "Button_Quit");
  _dailyBtn = GameUtility::FindDeepChild<engine::ui::Button>(go, "Button_Daily");
  _littleSpentBtn = GameUtility::FindDeepChild<engine::ui::Button>(go, "Button_LittleSpent");
  if (engine::Transform* t = GameUtility::FindDeepChild(go, "DailyLuckDraw"))
    _dailyLuckDrawPlane = t->gameObject()->GetComponent<LuckDrawTypePlane>();
  if (engine::Transform* t = GameUtility::FindDeepChild(go, "LowerSpentLuckDraw"))
    _lowerSpentLuckDrawPlane = t->gameObject()->GetComponent<LuckDrawTypePlane>();
  EventTriggerListener::OnClickAddListener(_quitBtn.get(), [] {
    if (UIMainController::instance) UIMainController::instance->HttpPop();
    if (GameLobby* lobby = GameLobby::Instance()) lobby->ShowAdHighlyPromotion();
  }, true);
  // Both tab buttons go through ChangeLuckDrawPlane, so the lock on a running draw covers them
  // without a check of their own.
  EventTriggerListener::OnClickAddListener(_dailyBtn.get(), [this] { ChangeLuckDrawPlane(LuckDrawType::DailyLuckDraw); }, true);
  EventTriggerListener::OnClickAddListener(_littleSpentBtn.get(), [this] {
    ChangeLuckDrawPlane(LuckDrawType::LowerSpentLuckDraw);
  }, true);
}

void LuckDrawPlane::OnDestroy() {
  // Cleared only if it still points here, so destroying an old window does not wipe the pointer of
  // a newer one.
  if (instacne == this) instacne = nullptr;
}

// The order matters: SetQuitBtnState(true) clears a drawing flag left by an interrupted draw, and
// with that flag still set ChangeLuckDrawPlane would return without choosing a wheel.
void LuckDrawPlane::OnWindowEnable() {
  PayPendingPrizes();
  SetQuitBtnState(true);
  ChangeLuckDrawPlane(GameUtility::GetNowTimeHourIsOver6ColockCanLuckDraw() ? LuckDrawType::DailyLuckDraw
                                                                              : LuckDrawType::LowerSpentLuckDraw);
}

// Prizes drawn before the game stopped mid-spin: paid now, shown on the next frame.
void LuckDrawPlane::PayPendingPrizes() {
  GamePlayData& d = GamePlayData::Instance();
  std::vector<RewardTyeAndNum> paid;
  // Each wheel's entries are paid from that wheel's own rows, as a slot number means nothing
  // without them.
  for (LuckDrawType type : {LuckDrawType::DailyLuckDraw, LuckDrawType::LowerSpentLuckDraw}) {
    const auto& rows = type == LuckDrawType::DailyLuckDraw ? d._luckDrawDailyInfoList : d._luckDrawLowerSpentInfoList;
    // Each call removes one stored entry, so the loop ends when none is left for this wheel. Null
    // prizes are used up but not listed. The cast carries the prize kind over by number, so the
    // two enums must keep matching values.
    while (auto prize = luckdraw::PayPending(type, rows))
      if (prize->_itemType != LuckDrawRewrdType::Null) paid.push_back({ShopBeSoldType(int(prize->_itemType)), prize->num});
  }
  if (paid.empty()) return;
  // The list is captured by copy because the local one is gone when the delayed call runs. The
  // prizes are already granted, so a missing window costs just the display.
  Invoke("ShowPaidPrizes", 0, [paid]() mutable {
    UIMainController* main = UIMainController::instance;
    if (!main) return;
    main->HttpPush(UIType::RecieveRewardPlane);
    UIBaseWindow* w = UIWindowManager::GetInstance().GetWindow(UIType::RecieveRewardPlane);
    if (auto* popup = w ? w->GetComponent<RecieveReward>() : nullptr) popup->Init(paid, [] {});
  });
}

// The flag follows the argument even when the button was not found, so the tab lock works without
// it.
void LuckDrawPlane::SetQuitBtnState(bool isShow) {
  if (_quitBtn) _quitBtn->gameObject()->SetActive(isShow);
  _isDrawing = !isShow;
}

// Any type other than the lower-spent one gives the daily wheel. The result is null if that wheel
// was not found in the layout.
LuckDrawTypePlane* LuckDrawPlane::Plane(LuckDrawType type) const {
  return (type == LuckDrawType::LowerSpentLuckDraw ? _lowerSpentLuckDrawPlane : _dailyLuckDrawPlane).get();
}

// Both wheels are deactivated before the chosen one is initialised, so two are not left visible
// together. Choosing the current tab again restarts it the same way.
void LuckDrawPlane::ChangeLuckDrawPlane(LuckDrawType type) {
  if (_isDrawing) return;
  _curretnDrawType = type;
  for (LuckDrawType t : {LuckDrawType::DailyLuckDraw, LuckDrawType::LowerSpentLuckDraw})
    if (LuckDrawTypePlane* plane = Plane(t)) plane->gameObject()->SetActive(false);
  // The chosen tab loses its dark cover and shows its label in colour; the other the reverse.
  auto paintTab = [](engine::ui::Button* tab, bool chosen) {
    if (!tab) return;
    engine::Transform* t = tab->transform();
    // Children are taken by position, 0 for the cover and 1 for the label, so reordering them in
    // the layout changes what gets painted.
    if (t->childCount() > 0)
      if (auto* cover = t->GetChild(0)->gameObject()->GetComponent<engine::ui::Image>()) cover->SetEnabled(!chosen);
    if (t->childCount() > 1)
      if (auto* label = t->GetChild(1)->gameObject()->GetComponent<engine::ui::Image>())
        label->SetMaterial(chosen ? nullptr : ResourceManager::GetInstance().GetGrayMaterial());
  };
  paintTab(_dailyBtn.get(), type == LuckDrawType::DailyLuckDraw);
  paintTab(_littleSpentBtn.get(), type == LuckDrawType::LowerSpentLuckDraw);
  if (LuckDrawTypePlane* plane = Plane(type)) plane->Init(true);
}

ENGINE_REGISTER_COMPONENT(LuckDrawPlane, [](auto& t) { t.template Base<UIBaseWindow>(); });
