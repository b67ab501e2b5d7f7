#include "match/GlobalChallengeMatchDetailsItem.h"

#include "app/events/EventDispatcher.h"
#include "app/events/EventTriggerListener.h"
#include "app/utility/GameUtility.h"
#include "data/GamePlayData.h"
#include "match/ChallengeData.h"
#include "match/ChallengeMatchPlayerItem.h"
#include "match/ChallengeRows.h"
#include "match/GlobalChallengeMatchDetailsPlane.h"
#include "match/MatchManager.h"
#include "match/MatchValues.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Objects.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Text.h"

using match::Child;
using match::Show;

namespace {
EventManager& Bus() { return EventDispatcher::GetInstance().GetEventManagerInstance(); }
}  // namespace

void GlobalChallengeMatchDetailsItem::Awake() { Find(); }

void GlobalChallengeMatchDetailsItem::Find() {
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
  joinMatchPlane = Child(go, "JoinPlane");
  matchPlayerListParent = Child(go, "PlayerItemContent");
  noJoinedPlayer = Child(go, "NullMatchTips");
  if (engine::GameObject* own = Child(go, "MatchOwnItem")) selfChallengeItem = own->GetComponent<ChallengeMatchPlayerItem>();
  EventTriggerListener::OnClickAddListener(joinMatchBtn.get(), [this] { OnJoinMatchBtnClicked(); }, true);
  EventTriggerListener::OnClickAddListener(retryMatchBtn.get(), [this] { OnJoinMatchBtnClicked(); }, true);
  EventTriggerListener::OnClickAddListener(getRewardBtn.get(), [this] { OnGetRewardBtnClicked(); }, true);
}

void GlobalChallengeMatchDetailsItem::OnEnable() {
  Bus().AddEventListener("ON_MATCH_TOTAL_PLAYER_UPDATED", this, &GlobalChallengeMatchDetailsItem::OnTotalPlayerUpdated);
  Bus().AddEventListener("ON_MATCH_TOTAL_BET_UPDATED", this, &GlobalChallengeMatchDetailsItem::OnTotalBetUpdated);
  Bus().AddEventListener("ON_MATCH_TOP_PLAYERS_UPDATED", this, &GlobalChallengeMatchDetailsItem::OnTopPlayersUpdated);
}

void GlobalChallengeMatchDetailsItem::StopListening() {
  Bus().RemoveEventListener("ON_MATCH_TOTAL_PLAYER_UPDATED", this, &GlobalChallengeMatchDetailsItem::OnTotalPlayerUpdated);
  Bus().RemoveEventListener("ON_MATCH_TOTAL_BET_UPDATED", this, &GlobalChallengeMatchDetailsItem::OnTotalBetUpdated);
  Bus().RemoveEventListener("ON_MATCH_TOP_PLAYERS_UPDATED", this, &GlobalChallengeMatchDetailsItem::OnTopPlayersUpdated);
}

void GlobalChallengeMatchDetailsItem::OnDisable() {
  StopListening();
  CancelInvoke("CountDown");
}

void GlobalChallengeMatchDetailsItem::OnDestroy() { StopListening(); }

void GlobalChallengeMatchDetailsItem::DoInit(std::shared_ptr<MatchSummary> summary, const std::string& name) {
  Find();
  Show(loadingImage.get(), false);
  if (!summary) return;
  if (MatchManager::Instance) MatchManager::Instance->AddMatchSummaryListner(summary->MatchId);
  matchSummaryData = summary;
  isInRetry = false;
  CancelInvoke("CountDown");
  auto deadline = match::ParseDeadline(summary->Deadline);
  deadline_ = deadline.value_or(engine::DateTime());
  isMatchFinished = !deadline || *deadline < engine::Clock::UtcNow();
  if (titleText) titleText->SetText(isMatchFinished ? "Finished" : "");
  if (!isMatchFinished) InvokeRepeating("CountDown", 0.f, 1.f, [this] { CountDown(); });
  if (matchName) matchName->SetText(name);
  if (matchTotalPlayer) matchTotalPlayer->SetText(std::to_string(summary->TotalPlayer));
  if (matchTotalBet) matchTotalBet->SetText(std::to_string(summary->TotalBet));
  if (matchPerBet) matchPerBet->SetText(std::to_string(summary->Bet));
  SetTopPlayers(summary->TopPlayersData);
  const bool canPay = !isMatchFinished && GamePlayData::Instance().GetCurrentCoinNum() >= summary->Bet;
  const bool joined = MatchManager::Instance && MatchManager::Instance->IsJoined(summary->MatchId);
  Show(retryMatchBtn.get(), canPay && joined);
  Show(joinMatchBtn.get(), canPay && !joined);
  // Shown for a finished challenge; a claim hides it for good in this window.
  Show(getRewardBtn.get(), isMatchFinished);
}

void GlobalChallengeMatchDetailsItem::CountDown() {
  if (!matchSummaryData) return CancelInvoke("CountDown");
  engine::TimeSpan remaining = deadline_ - engine::Clock::UtcNow();
  if (titleText) titleText->SetText(match::CountdownText(remaining));
  if (remaining.TotalSeconds() < 1) {
    isMatchFinished = true;
    if (titleText) titleText->SetText("Finished");
    Show(joinMatchBtn.get(), false);
    Show(retryMatchBtn.get(), false);
    Show(getRewardBtn.get(), true);
    CancelInvoke("CountDown");
  }
}

void GlobalChallengeMatchDetailsItem::SetTopPlayers(const MatchSummary::PlayerMap& players) {
  const bool isGlobal = matchSummaryData && matchSummaryData->IsGlobalMatch();
  for (auto& row : challengePlayerList)
    if (row) Show(row.get(), false);
  auto ranked = match::RankedPlayers(players);
  const std::string me = engine::Application::deviceUniqueIdentifier();
  int own = -1;
  for (std::size_t i = 0; i < ranked.size(); ++i) {
    if (i >= challengePlayerList.size() || !challengePlayerList[i]) {
      auto* made = engine::Instantiate(engine::Resources::Load<engine::GameObject>("ChallengeMatch/MatchPlayerItem"),
                                               matchPlayerListParent ? matchPlayerListParent->transform() : transform());
      if (!made) break;
      made->transform()->SetLocalScale({1, 1, 1});
      auto* row = made->GetComponent<ChallengeMatchPlayerItem>();
      if (i < challengePlayerList.size()) challengePlayerList[i] = row;
      else challengePlayerList.push_back(row);
    }
    ChallengeMatchPlayerItem* row = challengePlayerList[i].get();
    if (!row) continue;
    Show(row, true);
    row->Init(ranked[i], int(i), false, isGlobal);
    if (ranked[i]->PlayerId == me) own = int(i);
  }
  if (own >= 0 && selfChallengeItem) selfChallengeItem->Init(ranked[std::size_t(own)], own, true, false);
  Show(joinMatchPlane.get(), own < 0);
  Show(selfChallengeItem.get(), own >= 0);
  Show(noJoinedPlayer.get(), ranked.empty());
}

void GlobalChallengeMatchDetailsItem::OnTotalPlayerUpdated(MatchTotalPlayerUpdate u) {
  if (matchSummaryData && u.MatchId == matchSummaryData->MatchId && matchTotalPlayer)
    matchTotalPlayer->SetText(std::to_string(u.TotalPlayer));
}

void GlobalChallengeMatchDetailsItem::OnTotalBetUpdated(MatchTotalBetUpdate u) {
  if (matchSummaryData && u.MatchId == matchSummaryData->MatchId && matchTotalBet)
    matchTotalBet->SetText(std::to_string(u.TotalBet));
}

void GlobalChallengeMatchDetailsItem::OnTopPlayersUpdated(MatchTopPlayersUpdate u) {
  if (matchSummaryData && u.MatchId == matchSummaryData->MatchId && u.TopPlayersData) SetTopPlayers(*u.TopPlayersData);
}

void GlobalChallengeMatchDetailsItem::OnJoinMatchBtnClicked() {
  if (!matchSummaryData || isMatchFinished || isInRetry) return;
  isInRetry = true;
  engine::Ref<GlobalChallengeMatchDetailsItem> self(this);
  match::JoinFromList(
      matchSummaryData->MatchId,
      [](std::shared_ptr<MatchSummary>) {
        match::StartChallengeLevel(GamePlayData::Instance().GetChallengeData()->challengeLevelIndex);
      },
      [self] {
        if (self) self->isInRetry = false;
      });
}

void GlobalChallengeMatchDetailsItem::OnGetRewardBtnClicked() {
  if (!matchSummaryData) return;
  Show(getRewardBtn.get(), false);
  engine::Ref<GlobalChallengeMatchDetailsItem> self(this);
  match::ClaimFromRow(matchSummaryData->MatchId, [self](bool removed) {
    if (!self || !removed) return;
    self->matchSummaryData.reset();
    self->CancelInvoke("CountDown");
    Show(self->gameObject(), false);
    if (GlobalChallengeMatchDetailsPlane::instance) GlobalChallengeMatchDetailsPlane::instance->MatchItemRemoved();
  });
}

ENGINE_REGISTER_COMPONENT(GlobalChallengeMatchDetailsItem, [](auto& t) { t.template Base<engine::Behaviour>(); });
