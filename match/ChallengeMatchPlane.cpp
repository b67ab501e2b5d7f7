/*
 * Shows the player's joined challenges as a list of reusable cells, on a running or a finished
 * tab. Enabling the window or changing tabs sets currentTypes and then runs Refresh, which asks
 * MatchManager for the ids, fits the cells to them and lets the cells draw themselves for the tab.
 * Cells stay in challengeMatchItemList between refreshes, so slot i belongs to id i of the latest
 * list. Awake must have run first, since it finds the objects the rest works on.
 */
#include "match/ChallengeRows.h"
#include "match/ChallengeMatchPlane.h"

#include "app/events/EventTriggerListener.h"
#include "app/utility/GameUtility.h"
#include "app/windows/BottomButtonControl.h"
#include "app/windows/UIMainController.h"
#include "match/ChallengeMatchItem.h"
#include "match/MatchManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Objects.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/LayoutRebuilder.h"
#include "platform/engine/ui/RectTransform.h"

engine::Ref<ChallengeMatchPlane> ChallengeMatchPlane::instance;

using match::Child;
using match::Show;


void ChallengeMatchPlane::Awake() {
  instance = this;
  engine::GameObject* go = gameObject();
  noJoinedMatch = Child(go, "NullMatchTips");
  matchItemListParent = Child(go, "MatchItemContent");
  noFinishEffect = Child(go, "NoFinishEffect");
  finishEffect = Child(go, "FinishEffect");
  startPlayBtn = GameUtility::FindDeepChild<engine::ui::Button>(go, "Button_StartPlay");
  finishedBtn = GameUtility::FindDeepChild<engine::ui::Button>(go, "Finish");
  unFinishedBtn = GameUtility::FindDeepChild<engine::ui::Button>(go, "NoFinish");
  EventTriggerListener::OnClickAddListener(unFinishedBtn.get(), [this] { OnClickNoFinishBtn(); }, true);
  EventTriggerListener::OnClickAddListener(finishedBtn.get(), [this] { OnClickFinishBtn(); }, true);
  EventTriggerListener::OnClickAddListener(startPlayBtn.get(), [this] { OnClickStartPlayBtn(); }, true);
}

void ChallengeMatchPlane::OnEnable() {
  currentTypes = ButtonTypes::NoFinished;
  Refresh();
}

// Clears the shared pointer only when it still names this window, so a later window that took it
// over in Awake is kept.
void ChallengeMatchPlane::OnDestroy() {
  if (instance == this) instance.reset();
}

void ChallengeMatchPlane::OnWindowEnter() {
  if (BottomButtonControl* bar = BottomButtonControl::Instance) bar->CurrentUIType(UIType::GameLobby);
}

void ChallengeMatchPlane::OnClickNoFinishBtn() {
  if (currentTypes == ButtonTypes::NoFinished) return;
  currentTypes = ButtonTypes::NoFinished;
  Refresh();
}

void ChallengeMatchPlane::OnClickFinishBtn() {
  if (currentTypes == ButtonTypes::Finished) return;
  currentTypes = ButtonTypes::Finished;
  Refresh();
}

// Pop comes before Push, as the other order would take away the level window just opened. Nothing
// of this object is used after the Pop.
void ChallengeMatchPlane::OnClickStartPlayBtn() {
  if (!UIMainController::instance) return;
  UIMainController::instance->Pop();
  UIMainController::instance->Push(UIType::SingeGameLevel);
}

// With 5 ids and 3 cells, cells 0 to 2 are filled again and 2 are made; with 3 ids and 5 cells,
// cells 3 and 4 are hidden for later use. Without a MatchManager the list counts as empty.
void ChallengeMatchPlane::Refresh() {
  std::vector<std::string> joined = MatchManager::Instance ? MatchManager::Instance->GetJoinedMatches() : std::vector<std::string>{};
  Show(noJoinedMatch.get(), joined.empty());
  engine::GameObject* cell = nullptr;
  for (std::size_t i = 0; i < joined.size(); ++i) {
    // A slot whose cell was destroyed is refilled in place, so the slots keep matching the ids. At
    // step i the vector has at least i entries, so push_back lands at i.
    if (i >= challengeMatchItemList.size() || !challengeMatchItemList[i]) {
      if (!cell) cell = engine::Resources::Load<engine::GameObject>("ChallengeMatch/MatchItem");
      if (!cell) break;
      engine::GameObject* made = engine::Instantiate(cell, matchItemListParent ? matchItemListParent->transform() : transform());
      made->transform()->SetLocalScale({1, 1, 1});
      auto* item = made->GetComponent<ChallengeMatchItem>();
      if (i < challengeMatchItemList.size()) challengeMatchItemList[i] = item;
      else challengeMatchItemList.push_back(item);
    }
    if (ChallengeMatchItem* item = challengeMatchItemList[i].get()) {
      Show(item->gameObject(), true);
      item->Init(joined[i], currentTypes == ButtonTypes::Finished);
    }
  }
  for (std::size_t i = joined.size(); i < challengeMatchItemList.size(); ++i)
    if (challengeMatchItemList[i]) Show(challengeMatchItemList[i]->gameObject(), false);
  Show(noFinishEffect.get(), currentTypes == ButtonTypes::NoFinished);
  Show(finishEffect.get(), currentTypes == ButtonTypes::Finished);
}

// Turns the hint on but never off; hiding it is left to Refresh.
void ChallengeMatchPlane::MatchItemRemoved() {
  if (MatchManager::Instance && MatchManager::Instance->GetJoinedMatches().empty()) Show(noJoinedMatch.get(), true);
}

void ChallengeMatchPlane::RefreshGridPosition() {
  if (matchItemListParent)
    if (auto* rt = dynamic_cast<engine::ui::RectTransform*>(matchItemListParent->transform()))
      engine::ui::LayoutRebuilder::ForceRebuildLayoutImmediate(rt);
}

ENGINE_REGISTER_COMPONENT(ChallengeMatchPlane, [](auto& t) { t.template Base<UIBaseWindow>(); });
