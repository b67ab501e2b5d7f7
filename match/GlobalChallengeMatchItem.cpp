#include "match/GlobalChallengeMatchItem.h"

#include <algorithm>

#include "app/events/EventDispatcher.h"
#include "app/events/EventTriggerListener.h"
#include "app/utility/AppText.h"
#include "app/utility/GameUtility.h"
#include "app/windows/UIMainController.h"
#include "app/windows/UIWindowManager.h"
#include "data/GamePlayData.h"
#include "match/ChallengeData.h"
#include "match/ChallengeMatchPlayerItem.h"
#include "match/ChallengeRows.h"
#include "match/GlobalChallengeMatchDetailsItem.h"
#include "match/GlobalChallengeMatchDetailsPlane.h"
#include "match/GlobalChallengeMatchPlane.h"
#include "match/MatchManager.h"
#include "match/MatchValues.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Objects.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Text.h"

using match::Child;
using match::Show;

namespace {
EventManager& Bus() { return EventDispatcher::GetInstance().GetEventManagerInstance(); }
ChallengeMatchPlayerItem* Row(engine::GameObject* root, const char* name) {
  engine::GameObject* go = Child(root, name);
  return go ? go->GetComponent<ChallengeMatchPlayerItem>() : nullptr;
}
}  // namespace

void GlobalChallengeMatchItem::Awake() { Find(); }

void GlobalChallengeMatchItem::Find() {
  if (found_) return;
  found_ = true;
  engine::GameObject* go = gameObject();
  titleText = GameUtility::FindDeepChild<engine::ui::Text>(go, "Text_MatchStatus");
  loadingImage = Child(go, "Image_Loading");
  matchName = GameUtility::FindDeepChild<engine::ui::Text>(go, "Text_Level");
  matchTotalPlayer = GameUtility::FindDeepChild<engine::ui::Text>(go, "Text_Players");
  matchTotalBet = GameUtility::FindDeepChild<engine::ui::Text>(go, "Text_Bet");
  matchPerBet = GameUtility::FindDeepChild<engine::ui::Text>(go, "Text_PerBet1");
  joinMatchBtn = GameUtility::FindDeepChild<engine::ui::Button>(go, "Button_Join");
  retryMatchBtn = GameUtility::FindDeepChild<engine::ui::Button>(go, "Button_Retry");
  getRewardBtn = GameUtility::FindDeepChild<engine::ui::Button>(go, "Button_GetReward");
  ShowDetailPlaneBtn = GameUtility::FindDeepChild<engine::ui::Button>(go, "bg");
  topChallengeItem = Row(go, "MatchTopRank");
  secondChallengeItem = Row(go, "MatchTop2Rank");
  thirdChallengeItem = Row(go, "MatchTop3Rank");
  selfChallengeItem = Row(go, "MatchOwnItem");
  topChallengeMessage = Child(go, "Message1");
  topChallengeNobody = Child(go, "Nobody1");
  secondChallengeMessage = Child(go, "Message2");
  secondChallengeNobody = Child(go, "Nobody2");
  thirdChallengeMessage = Child(go, "Message3");
  thirdChallengeNobody = Child(go, "Nobody3");
  selfMessage = Child(go, "MessageSelf");
  EventTriggerListener::OnClickAddListener(joinMatchBtn.get(), [this] { OnJoinMatchBtnClicked(); }, true);
  EventTriggerListener::OnClickAddListener(retryMatchBtn.get(), [this] { OnJoinMatchBtnClicked(); }, true);
  EventTriggerListener::OnClickAddListener(getRewardBtn.get(), [this] { OnGetRewardBtnClicked(); }, true);
  EventTriggerListener::OnClickAddListener(ShowDetailPlaneBtn.get(), [this] { OnDetailBtnClicked(); }, true);
}

void GlobalChallengeMatchItem::Begin(const std::string& matchId) {
  Find();
  if (matchId == shownId_) return;
  shownId_ = matchId;
  CancelInvoke("RetryInit");
  if (!matchSummaryData) return;
  matchSummaryData.reset();
  isMatchFinished = false;
  CancelInvoke("CountDown");
  Show(loadingImage.get(), true);
}

void GlobalChallengeMatchItem::DoInit(const std::string& matchId) {
  Begin(matchId);
  if (!MatchManager::Instance) return;
  engine::Ref<GlobalChallengeMatchItem> self(this);
  MatchManager::Instance->GetMatchSummaryData(matchId, true, [self, matchId](std::shared_ptr<MatchSummary> summary) {
    if (!self || self->shownId_ != matchId) return;
    Show(self->loadingImage.get(), false);
    if (summary) return self->SetUp(std::move(summary), false);
    if (self->initRetried) return;
    self->initRetried = true;
    self->Invoke("RetryInit", 1.f, [self, matchId] {
      if (self && self->shownId_ == matchId) self->DoInit(matchId);
    });
  });
}

void GlobalChallengeMatchItem::Init(const std::string& matchId) {
  Begin(matchId);
  if (!MatchManager::Instance) return;
  engine::Ref<GlobalChallengeMatchItem> self(this);
  MatchManager::Instance->GetMatchSummaryData(matchId, false, [self, matchId](std::shared_ptr<MatchSummary> summary) {
    if (!self || self->shownId_ != matchId) return;
    Show(self->loadingImage.get(), false);
    if (summary) self->SetUp(std::move(summary), true);
  });
}

void GlobalChallengeMatchItem::SetUp(std::shared_ptr<MatchSummary> summary, bool joinedTab) {
  MatchManager::Instance->AddMatchSummaryListner(summary->MatchId);
  matchSummaryData = summary;
  isInRetry = false;
  if (!listening_) {
    listening_ = true;
    Bus().AddEventListener("ON_MATCH_TOTAL_PLAYER_UPDATED", this, &GlobalChallengeMatchItem::OnTotalPlayerUpdated);
    Bus().AddEventListener("ON_MATCH_TOTAL_BET_UPDATED", this, &GlobalChallengeMatchItem::OnTotalBetUpdated);
    Bus().AddEventListener("ON_MATCH_TOP_PLAYERS_UPDATED", this, &GlobalChallengeMatchItem::OnTopPlayersUpdated);
  }
  CancelInvoke("CountDown");
  auto deadline = match::ParseDeadline(summary->Deadline);
  deadline_ = deadline.value_or(engine::DateTime());
  isMatchFinished = joinedTab ? MatchManager::IsMatchFinished(summary.get())
                              : (!deadline || *deadline < engine::Clock::UtcNow());
  if (titleText) titleText->SetText(isMatchFinished ? "Finished" : "");
  if (!isMatchFinished) InvokeRepeating("CountDown", 0.f, 1.f, [this] { CountDown(); });
  nameText = AppText(joinedTab ? 57 : 56) + std::to_string(joinedTab ? nowChallengeLevel : nowGlobalLevel);
  if (matchName) matchName->SetText(nameText);
  if (matchTotalPlayer) matchTotalPlayer->SetText(std::to_string(summary->TotalPlayer));
  if (matchTotalBet) matchTotalBet->SetText(std::to_string(summary->TotalBet));
  if (matchPerBet) matchPerBet->SetText(std::to_string(summary->Bet));
  SetTopPlayers(summary->TopPlayersData);
  const bool canPay = !isMatchFinished && GamePlayData::Instance().GetCurrentCoinNum() >= summary->Bet;
  const bool joined = MatchManager::Instance->IsJoined(summary->MatchId);
  Show(retryMatchBtn.get(), canPay && joined);
  Show(joinMatchBtn.get(), canPay && !joined);
}

void GlobalChallengeMatchItem::CountDown() {
  if (!matchSummaryData) return CancelInvoke("CountDown");
  engine::TimeSpan remaining = deadline_ - engine::Clock::UtcNow();
  if (titleText) titleText->SetText(match::CountdownText(remaining));
  if (remaining.TotalSeconds() < 1) {
    isMatchFinished = true;
    if (titleText) titleText->SetText("Finished");
    Show(retryMatchBtn.get(), false);
    Show(joinMatchBtn.get(), false);
    CancelInvoke("CountDown");
  }
}

void GlobalChallengeMatchItem::Update() {
  if (matchSummaryData) Show(getRewardBtn.get(), isMatchFinished);
}

void GlobalChallengeMatchItem::SetTopPlayers(const MatchSummary::PlayerMap& players) {
  auto ranked = match::RankedPlayers(players);
  struct Place {
    ChallengeMatchPlayerItem* row;
    engine::GameObject *message, *nobody;
  } places[] = {{topChallengeItem.get(), topChallengeMessage.get(), topChallengeNobody.get()},
                {secondChallengeItem.get(), secondChallengeMessage.get(), secondChallengeNobody.get()},
                {thirdChallengeItem.get(), thirdChallengeMessage.get(), thirdChallengeNobody.get()}};
  for (std::size_t i = 0; i < 3; ++i) {
    const bool filled = i < ranked.size();
    Show(places[i].message, filled);
    Show(places[i].nobody, !filled);
    if (filled && places[i].row) places[i].row->Init(ranked[i], int(i), false, false);
  }
  const std::string me = engine::Application::deviceUniqueIdentifier();
  auto own = std::find_if(ranked.begin(), ranked.end(), [&](const auto& p) { return p->PlayerId == me; });
  if (own != ranked.end()) {
    if (selfChallengeItem) selfChallengeItem->Init(*own, int(own - ranked.begin()), true, false);
    Show(selfMessage.get(), true);
    Show(joinMatchBtn.get(), false);
  } else {
    Show(selfMessage.get(), false);
    Show(joinMatchBtn.get(), true);
  }
}

void GlobalChallengeMatchItem::OnTotalPlayerUpdated(MatchTotalPlayerUpdate u) {
  if (matchSummaryData && u.MatchId == matchSummaryData->MatchId && matchTotalPlayer)
    matchTotalPlayer->SetText(std::to_string(u.TotalPlayer));
}

void GlobalChallengeMatchItem::OnTotalBetUpdated(MatchTotalBetUpdate u) {
  if (matchSummaryData && u.MatchId == matchSummaryData->MatchId && matchTotalBet)
    matchTotalBet->SetText(std::to_string(u.TotalBet));
}

void GlobalChallengeMatchItem::OnTopPlayersUpdated(MatchTopPlayersUpdate u) {
  if (matchSummaryData && u.MatchId == matchSummaryData->MatchId && u.TopPlayersData) SetTopPlayers(*u.TopPlayersData);
}

void GlobalChallengeMatchItem::OnJoinMatchBtnClicked() {
  if (!matchSummaryData || isMatchFinished || isInRetry) return;
  isInRetry = true;
  engine::Ref<GlobalChallengeMatchItem> self(this);
  match::JoinFromList(
      matchSummaryData->MatchId,
      [](std::shared_ptr<MatchSummary>) {
        match::StartChallengeLevel(GamePlayData::Instance().GetChallengeData()->challengeLevelIndex);
      },
      [self] {
        if (self) self->isInRetry = false;
      });
}

void GlobalChallengeMatchItem::OnGetRewardBtnClicked() {
  if (!matchSummaryData) return;
  Show(getRewardBtn.get(), false);
  engine::Ref<GlobalChallengeMatchItem> self(this);
  match::ClaimFromRow(matchSummaryData->MatchId, [self](bool removed) {
    if (!self || !removed) return;
    const std::string id = self->shownId_;
    self->matchSummaryData.reset();
    self->CancelInvoke("CountDown");
    Show(self->gameObject(), false);
    // The list closes the gap the claimed challenge leaves.
    if (GlobalChallengeMatchPlane::instance) GlobalChallengeMatchPlane::instance->MatchItemRemoved(id);
  });
}

void GlobalChallengeMatchItem::OnDetailBtnClicked() {
  if (!matchSummaryData || !UIMainController::instance) return;
  UIMainController::instance->Push(UIType::GlobalChallengeMatchDetailsPlane);
  if (GlobalChallengeMatchDetailsPlane::instance) GlobalChallengeMatchDetailsPlane::instance->Init(matchSummaryData, nameText);
}

void GlobalChallengeMatchItem::StopListening() {
  if (!listening_) return;
  listening_ = false;
  Bus().RemoveEventListener("ON_MATCH_TOTAL_PLAYER_UPDATED", this, &GlobalChallengeMatchItem::OnTotalPlayerUpdated);
  Bus().RemoveEventListener("ON_MATCH_TOTAL_BET_UPDATED", this, &GlobalChallengeMatchItem::OnTotalBetUpdated);
  Bus().RemoveEventListener("ON_MATCH_TOP_PLAYERS_UPDATED", this, &GlobalChallengeMatchItem::OnTopPlayersUpdated);
}

void GlobalChallengeMatchItem::OnDisable() {
  CancelInvoke("CountDown");
  StopListening();
}

void GlobalChallengeMatchItem::OnDestroy() { StopListening(); }

ENGINE_REGISTER_COMPONENT(GlobalChallengeMatchItem, [](auto& t) { t.template Base<listview::CellView>(); });
