/*
 * Runs the challenge window with its two tabs, one for global challenges and one for joined ones.
 * Both loaders end in ShowEntries, which stores the ids and reloads the list; the list then asks
 * this window, as its delegate, for the count, the height and the cells. Global entries arrive by
 * callback and joined ones at once, so a ticket number tells whether an answer is still wanted. An
 * update event starts a fresh global load, and a claimed entry is taken out without one.
 */
#include "match/GlobalChallengeMatchPlane.h"

#include <algorithm>

#include "app/events/EventDispatcher.h"
#include "app/events/EventTriggerListener.h"
#include "app/utility/GameUtility.h"
#include "app/windows/BottomButtonControl.h"
#include "app/windows/UIMainController.h"
#include "match/ChallengeRows.h"
#include "match/GlobalChallengeMatchItem.h"
#include "match/GlobalMatch.h"
#include "match/MatchManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/listview/ListView.h"

engine::Ref<GlobalChallengeMatchPlane> GlobalChallengeMatchPlane::instance;

using match::Child;
using match::Show;

namespace {
EventManager& Bus() { return EventDispatcher::GetInstance().GetEventManagerInstance(); }
}  // namespace

void GlobalChallengeMatchPlane::Awake() {
  instance = this;
  engine::GameObject* go = gameObject();
  loadingImage = Child(go, "Image_Loading");
  matchItemListParent = Child(go, "MatchItemContent");
  if (engine::GameObject* scroll = Child(go, "ScrollView")) matchList = scroll->GetComponent<listview::ListView>();
  if (matchList) matchList->SetDelegate(this);
  noGlobalMatch = Child(go, "NullMatchTips");
  noJoinedMatch = Child(go, "NullJoinedMatchTips");
  noFinishEffect = Child(go, "NoFinishEffect");
  finishEffect = Child(go, "FinishEffect");
  unFinishedBtn = GameUtility::FindDeepChild<engine::ui::Button>(go, "NoFinish");
  finishedBtn = GameUtility::FindDeepChild<engine::ui::Button>(go, "Finish");
  EventTriggerListener::OnClickAddListener(unFinishedBtn.get(), [this] { OnClickNoFinishBtn(); }, true);
  EventTriggerListener::OnClickAddListener(finishedBtn.get(), [this] { OnClickFinishBtn(); }, true);
  // The joined-challenge window, with its group chats, opens from here: nothing else offers it.
  EventTriggerListener::OnClickAddListener(GameUtility::FindDeepChild<engine::ui::Button>(go, "Button_JoinedMatch"), [] {
    if (UIMainController::instance) UIMainController::instance->Push(UIType::JoinedChallengeMatchPlane);
  }, true);
}

void GlobalChallengeMatchPlane::OnEnable() {
  // The window opens on the global tab each time it is enabled, whichever tab was selected before.
  currentTypes = ButtonTypes::NoFinished;
  LoadGlobalMatchList();
  Bus().AddEventListener("ON_GLOBAL_MATCH_LIST_UPDATED", this, &GlobalChallengeMatchPlane::OnGlobalMatchListUpdated);
}

void GlobalChallengeMatchPlane::OnDisable() {
  if (MatchManager::Instance) MatchManager::Instance->RemoveGlobalMatchListListner();
  Bus().RemoveEventListener("ON_GLOBAL_MATCH_LIST_UPDATED", this, &GlobalChallengeMatchPlane::OnGlobalMatchListUpdated);
}

void GlobalChallengeMatchPlane::OnDestroy() {
  Bus().RemoveEventListener("ON_GLOBAL_MATCH_LIST_UPDATED", this, &GlobalChallengeMatchPlane::OnGlobalMatchListUpdated);
  if (instance == this) instance.reset();
}

void GlobalChallengeMatchPlane::OnWindowEnter() {
  if (BottomButtonControl* bar = BottomButtonControl::Instance) bar->CurrentUIType(UIType::GameLobby);
}

void GlobalChallengeMatchPlane::OnGlobalMatchListUpdated() { LoadGlobalMatchList(); }

void GlobalChallengeMatchPlane::OnClickNoFinishBtn() {
  // Pressing the tab that is already selected does nothing, which avoids a needless reload and
  // keeps the scroll position.
  if (currentTypes == ButtonTypes::NoFinished) return;
  currentTypes = ButtonTypes::NoFinished;
  LoadGlobalMatchList();
}

void GlobalChallengeMatchPlane::OnClickFinishBtn() {
  if (currentTypes == ButtonTypes::Finished) return;
  currentTypes = ButtonTypes::Finished;
  // Despite its name, this tab lists the joined challenges, as MatchManager returns them.
  LoadJoinedMatchList();
}

void GlobalChallengeMatchPlane::MarkTabs() {
  Show(noFinishEffect.get(), currentTypes == ButtonTypes::NoFinished);
  Show(finishEffect.get(), currentTypes == ButtonTypes::Finished);
}

namespace {
// Both the cell height and the cells themselves come from this one template, so the two have to
// agree on it.
engine::GameObject* CellTemplate() { return engine::Resources::Load<engine::GameObject>("ChallengeMatch/GlobalMatchItem"); }
}  // namespace

int GlobalChallengeMatchPlane::GetNumberOfCells(listview::ListView&) { return int(entries_.size()); }

// The height is the same for every entry. It is 0 when the template is not loaded or its transform
// is not a RectTransform.
float GlobalChallengeMatchPlane::GetCellViewSize(listview::ListView&, int) {
  engine::GameObject* cell = CellTemplate();
  auto* rect = cell ? dynamic_cast<engine::ui::RectTransform*>(cell->transform()) : nullptr;
  return rect ? rect->sizeDelta().y : 0.f;
}

listview::CellView* GlobalChallengeMatchPlane::GetCellView(listview::ListView& view, int dataIndex, int) {
  engine::GameObject* cell = CellTemplate();
  auto* original = cell ? cell->GetComponent<GlobalChallengeMatchItem>() : nullptr;
  // The list view may return a cell that showed another entry before, so the code below sets up
  // the cell again on each request.
  auto* item = static_cast<GlobalChallengeMatchItem*>(view.GetCellView(original));
  if (!item) return nullptr;
  // A cell seen for the first time gets its scale set and is remembered; a reused one is already
  // in the list and skips this.
  if (std::none_of(globalChallengeMatchItemList.begin(), globalChallengeMatchItemList.end(),
                   [item](const auto& c) { return c.get() == item; })) {
    item->transform()->SetLocalScale({1, 1, 1});
    globalChallengeMatchItemList.push_back(item);
  }
  const std::string& id = entries_[std::size_t(dataIndex)];
  if (entriesJoined_) {
    // Set before Init because the cell builds its name from it. Entry 0 is shown as number 1.
    item->nowChallengeLevel = dataIndex + 1;
    item->Init(id);
  } else {
    // Gives the cell a fresh retry for this hand-out; otherwise a retry spent on an earlier
    // challenge would count against this one.
    item->initRetried = false;
    item->nowGlobalLevel = dataIndex + 1;
    item->DoInit(id);
  }
  return item;
}

void GlobalChallengeMatchPlane::ShowEntries(std::vector<std::string> ids, bool joined) {
  entries_ = std::move(ids);
  // Stored together with the ids and before the reload, since GetCellView reads it to choose
  // between the two set-ups.
  entriesJoined_ = joined;
  if (matchList) matchList->ReloadData(0);
}

void GlobalChallengeMatchPlane::LoadGlobalMatchList() {
  // Empties the list at once, so old entries do not stay under the loading picture while the
  // answer is awaited.
  ShowEntries({}, false);
  Show(loadingImage.get(), true);
  Show(noGlobalMatch.get(), false);
  Show(noJoinedMatch.get(), false);
  MarkTabs();
  if (!MatchManager::Instance) return;
  // Only the newest load may fill the window. If load 4 is still waiting when load 5 starts, the
  // answer to 4 finds loadTicket_ at 5 and is dropped, even if it arrives last.
  const int ticket = ++loadTicket_;
  engine::Ref<GlobalChallengeMatchPlane> self(this);
  MatchManager::Instance->GetGlobalChallengeMatchList([self, ticket](std::optional<std::vector<GlobalMatch>> list) {
    if (!self || ticket != self->loadTicket_) return;
    Show(self->loadingImage.get(), false);
    // The answer of a load started on the global tab is shown only while that tab is selected.
    if (self->currentTypes == ButtonTypes::NoFinished) {
      // No list at all and an empty list show the same tip.
      Show(self->noGlobalMatch.get(), !list || list->empty());
      if (list) {
        std::vector<std::string> ids;
        for (const GlobalMatch& m : *list) ids.push_back(m.MatchId);
        self->ShowEntries(std::move(ids), false);
      }
    }
    // Signs up for list changes only after a current answer; OnDisable signs off again.
    if (MatchManager::Instance) MatchManager::Instance->AddGlobalMatchListListner();
  });
}

void GlobalChallengeMatchPlane::LoadJoinedMatchList() {
  // Raising the ticket makes a global answer still on its way outdated, so it cannot replace the
  // joined entries. That answer would also have hidden the loading picture, so it is hidden here
  // instead.
  ++loadTicket_;
  Show(loadingImage.get(), false);
  Show(noGlobalMatch.get(), false);
  std::vector<std::string> joined = MatchManager::Instance ? MatchManager::Instance->GetJoinedMatches() : std::vector<std::string>{};
  Show(noJoinedMatch.get(), joined.empty());
  MarkTabs();
  ShowEntries(std::move(joined), true);
}

void GlobalChallengeMatchPlane::MatchItemRemoved(const std::string& matchId) {
  auto at = std::find(entries_.begin(), entries_.end(), matchId);
  // An id that is not in the current entries leaves the list as it is, without a reload.
  if (at != entries_.end()) {
    entries_.erase(at);
    // The entries below move up; the list stays where the player scrolled it.
    if (matchList) matchList->ReloadDataAt(matchList->scrollPosition());
  }
  if (MatchManager::Instance && MatchManager::Instance->GetJoinedMatches().empty()) Show(noJoinedMatch.get(), true);
}

ENGINE_REGISTER_COMPONENT(GlobalChallengeMatchPlane, [](auto& t) { t.template Base<UIBaseWindow>(); });
