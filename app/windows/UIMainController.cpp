/*
 * Drives the lobby's windows through two lists of types that mirror three layers. For the main
 * list the front layer shows the top window and the back layer holds those beneath it; dialogs
 * pile up on the help layer by themselves. Awake finds the layers, and Start then chooses the
 * first screen from flags left in GamePlayData. Push and Pop move a window between front and back
 * with a false flag, and use true for a window that really opens or closes. List and layers must
 * change together, or a later Pop removes the wrong window.
 */
#include "app/windows/UIMainController.h"

#include <algorithm>

#include "app/windows/BottomButtonControl.h"
#include "app/events/EventDispatcher.h"
#include "data/GamePlayData.h"
#include "app/windows/GameUIRoot.h"
#include "app/startup/LoadingOnces.h"
#include "app/windows/UIBaseWindow.h"
#include "app/windows/UIWindowManager.h"
#include "app/utility/AppText.h"
#include "economy/AdIronSourcesManager.h"
#include "lobby/SingleLevelChoose.h"
#include "match/GlobalChallengeMatchDetailsPlane.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Reflection.h"

UIMainController* UIMainController::instance = nullptr;

namespace {
GameUIRoot* Layer(const char* name) {
  engine::GameObject* go = engine::GameObject::Find(name);
  return go ? go->GetComponent<GameUIRoot>() : nullptr;
}

bool Holds(const std::vector<UIType>& stack, UIType type) {
  return std::find(stack.begin(), stack.end(), type) != stack.end();
}

// This is more than a lookup: GetWindow builds the window on first request, and gives null when it
// cannot.
UIBaseWindow* Window(UIType type) { return UIWindowManager::GetInstance().GetWindow(type); }
}  // namespace

void UIMainController::Awake() {
  instance = this;
  uiRootBack = Layer("UIRootBack");
  uiRootFrontMain = Layer("UIRootFront");
  uiRootHelp = Layer("UIRootHelp");
  windowStack.clear();
  httpWindowStack.clear();
  if (!LoadingOnces::Instance) LoadingOnces::CreateStartupObject();
}

void UIMainController::OnDestroy() {
  // A newer controller may already have set instance in its Awake, and the old one must not wipe
  // that.
  if (instance == this) instance = nullptr;
}

void UIMainController::Start() {
  GamePlayData& d = GamePlayData::Instance();
  if (!d.IsOffline() && d.canLoginFirebase() && d.isBackFromChallenge) {
    if (d.backChallengeMatch) {
      Push(UIType::GlobalChallengeMatchDetailsPlane);
      if (UIBaseWindow* w = Window(UIType::GlobalChallengeMatchDetailsPlane))
        if (auto* details = w->GetComponent<GlobalChallengeMatchDetailsPlane>())
          details->Init(d.backChallengeMatch, AppText(57) + "1");
      d.isBackFromChallenge = false;
      d.backChallengeMatch.reset();
    } else {
      // No summary to show: mark the fight tab and keep the lobby window on the stack.
      if (BottomButtonControl::Instance) BottomButtonControl::Instance->CurrentUIType(UIType::GameLobby);
      Push(UIType::GameLobby);
    }
  } else if (d.isGoNextLevel || d.isSingleModeLeave) {
    // The level screen lies beneath in both cases. Going on to the next level also opens that
    // level's card as a dialog over it.
    Push(UIType::SingeGameLevel);
    if (d.isGoNextLevel) {
      HttpPush(UIType::SingleLevelChoose);
      auto next = d.level2LevelInfo.find(d.NextTargetLevelIndex());
      if (next != d.level2LevelInfo.end())
        if (UIBaseWindow* w = Window(UIType::SingleLevelChoose))
          if (auto* card = w->GetComponent<SingleLevelChoose>()) card->Init(next->second, false);
    }
    if (BottomButtonControl::Instance) BottomButtonControl::Instance->CurrentUIType(UIType::GameLobby);
    // Both flags are used up here; left set, they would bring the next lobby start to the level
    // screen again.
    d.isGoNextLevel = false;
    d.isSingleModeLeave = false;
  } else if (d.networkToNext) {
    d.networkToNext = false;
    Push(UIType::ClassicLevelChoose);
    if (BottomButtonControl::Instance) BottomButtonControl::Instance->CurrentUIType(UIType::GameLobby);
  } else {
    Push(UIType::GameLobby);
  }
  // Checked after the first screen is chosen, whichever branch ran. The flag is cleared first, so
  // one settlement asks for one ad at most.
  if (d.IsSettlementLeaveShowAds) {
    d.IsSettlementLeaveShowAds = false;
    if (AdIronSourcesManager::instance) AdIronSourcesManager::instance->ShowInterstitial([] {});
  }
}

void UIMainController::Update() {
  // Pressing Escape again while LeaveGame is on top changes nothing: HttpPush finds it on the
  // stack and PopToHttp has nothing to pop.
  if (engine::Input::GetKeyDown(engine::KeyCode::Escape) && GetCurrentHTTPUIType() != UIType::AutoMatch)
    HttpPush(UIType::LeaveGame);
}

void UIMainController::Push(UIType type) {
  // A type already on the stack is returned to, not stacked twice: with GameLobby,
  // ClassicLevelChoose, ShopPlane, pushing GameLobby pops two windows.
  if (Holds(windowStack, type)) {
    PopTo(type);
    return;
  }
  // A window that cannot be built is not recorded, so the stack stays what the layers show.
  if (!Window(type)) return;
  if (!windowStack.empty()) {
    UIType oldTop = windowStack.back();
    // Both layers handle the same window object, so the front has to let go before the back takes
    // it. In the other order the front's OnExit would hit a window that had just entered the back
    // layer.
    uiRootFrontMain->Pop(false);
    uiRootBack->Push(oldTop, false);
    if (UIBaseWindow* w = Window(oldTop)) w->OnWindowExit();
  }
  uiRootFrontMain->Push(type, true);
  windowStack.push_back(type);
  if (type != UIType::GameLobby) EventDispatcher::GetInstance().GetEventManagerInstance().TriggerEvent("Is_Show_Bottom_Back_Btn", true);
}

void UIMainController::Pop() {
  if (windowStack.empty()) return;
  windowStack.pop_back();
  uiRootFrontMain->Pop(true);
  if (!windowStack.empty()) {
    // The window below returns from back to front. With GameLobby under ShopPlane, the front drops
    // ShopPlane, the back gives up GameLobby and the front takes it, leaving the back empty.
    uiRootBack->Pop(false);
    uiRootFrontMain->Push(windowStack.back(), false);
  } else {
    // The last window was popped, so the lobby window is put in place, even if it was the one just
    // closed.
    Push(UIType::GameLobby);
    if (GamePlayData::Instance().IsOffline()) EventDispatcher::GetInstance().GetEventManagerInstance().TriggerEvent("On_Player_Offline");
  }
  // The list can still be empty here if the lobby window could not be built.
  if (!windowStack.empty())
    if (UIBaseWindow* w = Window(windowStack.back())) w->OnWindowEnter();
}

// Push and PopTo call each other without looping: Push comes here only for a type on the stack,
// and this calls Push only for one that is not. Windows passed on the way down each come to the
// front and get OnWindowEnter.
void UIMainController::PopTo(UIType type) {
  if (!Holds(windowStack, type)) {
    Push(type);
    return;
  }
  while (!windowStack.empty() && windowStack.back() != type) Pop();
}

void UIMainController::Replace(UIType type) {
  // The layer's Replace pops before it pushes, so a type that cannot be built has to be turned
  // away first. The back layer is untouched, since only the top changes.
  if (!Window(type)) return;
  uiRootFrontMain->Replace(type);
  if (!windowStack.empty()) windowStack.pop_back();
  windowStack.push_back(type);
}

void UIMainController::HttpPush(UIType type) {
  if (Holds(httpWindowStack, type)) {
    PopToHttp(type);
    return;
  }
  if (!Window(type)) return;
  // The dialog below stays on the help layer; it is not moved away as a main screen is.
  uiRootHelp->Push(type, true);
  httpWindowStack.push_back(type);
}

void UIMainController::HttpPop() {
  if (httpWindowStack.empty()) return;
  // The type leaves the list first, so code run by the panel's exit already sees the dialog below
  // as current. Unlike Pop, this does not call OnWindowEnter.
  httpWindowStack.pop_back();
  uiRootHelp->Pop(true);
}

void UIMainController::PopToHttp(UIType type) {
  if (!Holds(httpWindowStack, type)) {
    HttpPush(type);
    return;
  }
  while (!httpWindowStack.empty() && httpWindowStack.back() != type) HttpPop();
}

void UIMainController::Clear() {
  // Unlike popping to the end, this does not bring the lobby window back.
  windowStack.clear();
  if (uiRootFrontMain) uiRootFrontMain->Clear();
  if (uiRootBack) uiRootBack->Clear();
  if (uiRootHelp) uiRootHelp->Clear();
  httpWindowStack.clear();
}

UIType UIMainController::GetCurrentUIType() const {
  return windowStack.empty() ? UIType::UnKnown : windowStack.back();
}

UIType UIMainController::GetCurrentHTTPUIType() const {
  return httpWindowStack.empty() ? UIType::UnKnown : httpWindowStack.back();
}

// Both parameters are taken by value because the coroutine outlives the call that starts it;
// references could dangle after the wait.
engine::Routine UIMainController::DelayRoutine(float time, std::function<void()> callback) {
  co_await engine::Wait(time);
  if (callback) callback();
}

void UIMainController::DelayTimeCallBack(float time, std::function<void()> callback) {
  StartRoutine(DelayRoutine(time, std::move(callback)));
}

ENGINE_REGISTER_COMPONENT(UIMainController, [](auto& t) { t.template Base<engine::Component>(); });
