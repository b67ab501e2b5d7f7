#include "match/ChallengeRows.h"
#include "match/GlobalChallengeMatchPlane.h"

#include "app/events/EventDispatcher.h"
#include "app/events/EventTriggerListener.h"
#include "app/utility/GameUtility.h"
#include "app/windows/BottomButtonControl.h"
#include "app/windows/UIMainController.h"
#include "match/GlobalChallengeMatchItem.h"
#include "match/GlobalMatch.h"
#include "match/MatchManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Objects.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Button.h"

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
  if (currentTypes == ButtonTypes::NoFinished) return;
  currentTypes = ButtonTypes::NoFinished;
  LoadGlobalMatchList();
}

void GlobalChallengeMatchPlane::OnClickFinishBtn() {
  if (currentTypes == ButtonTypes::Finished) return;
  currentTypes = ButtonTypes::Finished;
  LoadJoinedMatchList();
}

void GlobalChallengeMatchPlane::MarkTabs() {
  Show(noFinishEffect.get(), currentTypes == ButtonTypes::NoFinished);
  Show(finishEffect.get(), currentTypes == ButtonTypes::Finished);
}

std::vector<GlobalChallengeMatchItem*> GlobalChallengeMatchPlane::Cells(std::size_t count) {
  std::vector<GlobalChallengeMatchItem*> cells;
  if (globalChallengeMatchItemList.size() < count) {
    // A new set, one per entry; the older cells stay hidden.
    engine::GameObject* cell = engine::Resources::Load<engine::GameObject>("ChallengeMatch/GlobalMatchItem");
    for (std::size_t i = 0; i < count && cell; ++i) {
      engine::GameObject* made = engine::Instantiate(cell, matchItemListParent ? matchItemListParent->transform() : transform());
      made->transform()->SetLocalScale({1, 1, 1});
      if (auto* item = made->GetComponent<GlobalChallengeMatchItem>()) {
        globalChallengeMatchItemList.push_back(item);
        cells.push_back(item);
      }
    }
    return cells;
  }
  for (std::size_t i = 0; i < count; ++i)
    if (auto* item = globalChallengeMatchItemList[i].get()) {
      Show(item->gameObject(), true);
      cells.push_back(item);
    }
  return cells;
}

void GlobalChallengeMatchPlane::LoadGlobalMatchList() {
  for (auto& c : globalChallengeMatchItemList)
    if (c) Show(c->gameObject(), false);
  Show(loadingImage.get(), true);
  Show(noGlobalMatch.get(), false);
  Show(noJoinedMatch.get(), false);
  MarkTabs();
  if (!MatchManager::Instance) return;
  const int ticket = ++loadTicket_;
  engine::Ref<GlobalChallengeMatchPlane> self(this);
  MatchManager::Instance->GetGlobalChallengeMatchList([self, ticket](std::optional<std::vector<GlobalMatch>> list) {
    if (!self || ticket != self->loadTicket_) return;
    Show(self->loadingImage.get(), false);
    // The answer of a load started on the global tab is shown only while that tab is selected.
    if (self->currentTypes == ButtonTypes::NoFinished) {
      Show(self->noGlobalMatch.get(), !list || list->empty());
      if (list) {
        auto cells = self->Cells(list->size());
        for (std::size_t i = 0; i < cells.size(); ++i) {
          cells[i]->initRetried = false;
          cells[i]->nowGlobalLevel = int(i) + 1;
          cells[i]->DoInit((*list)[i].MatchId);
        }
      }
    }
    if (MatchManager::Instance) MatchManager::Instance->AddGlobalMatchListListner();
  });
}

void GlobalChallengeMatchPlane::LoadJoinedMatchList() {
  ++loadTicket_;
  for (auto& c : globalChallengeMatchItemList)
    if (c) Show(c->gameObject(), false);
  Show(loadingImage.get(), false);
  Show(noGlobalMatch.get(), false);
  std::vector<std::string> joined = MatchManager::Instance ? MatchManager::Instance->GetJoinedMatches() : std::vector<std::string>{};
  Show(noJoinedMatch.get(), joined.empty());
  MarkTabs();
  auto cells = Cells(joined.size());
  for (std::size_t i = 0; i < cells.size(); ++i) {
    cells[i]->nowChallengeLevel = int(i) + 1;
    cells[i]->Init(joined[i]);
  }
}

void GlobalChallengeMatchPlane::MatchItemRemoved() {
  if (MatchManager::Instance && MatchManager::Instance->GetJoinedMatches().empty()) Show(noJoinedMatch.get(), true);
}

ENGINE_REGISTER_COMPONENT(GlobalChallengeMatchPlane, [](auto& t) { t.template Base<UIBaseWindow>(); });
