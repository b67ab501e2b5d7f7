/*
 * Fills the details view of one challenge and keeps it current while it is on screen. DoInit takes
 * a summary, writes the texts, ranks the players and picks the button that fits: join, join again
 * or claim. From then on a countdown ticks once a second until the deadline, and the match watch
 * brings new counts and players, the latter through SetTopPlayers. The watch runs only while the
 * item is enabled. A claim drops the summary, which the handlers test before they act.
 */
#include "match/GlobalChallengeMatchDetailsItem.h"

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
#include "platform/engine/Reflection.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Text.h"

using match::Child;
using match::Show;

void GlobalChallengeMatchDetailsItem::Awake() { Find(); }

void GlobalChallengeMatchDetailsItem::Find() {
  // Awake and DoInit both call this, because DoInit may come first. The guard keeps a second call
  // from looking everything up and hooking up the clicks again.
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
  updates_.ShowCountsIn(matchTotalPlayer.get(), matchTotalBet.get());
  // New players from the watch go through the same method as the first set-up, so the ranking and
  // the player's own row stay in step.
  updates_.podium = [this](const MatchSummary::PlayerMap& players) { SetTopPlayers(players); };
}

void GlobalChallengeMatchDetailsItem::OnEnable() {
  // Resumes the watch that OnDisable stopped, and starts it for a summary that DoInit was given
  // while the item was inactive.
  if (matchSummaryData) updates_.Watch(matchSummaryData->MatchId);
}

void GlobalChallengeMatchDetailsItem::OnDisable() {
  updates_.Stop();
  CancelInvoke("CountDown");
}

void GlobalChallengeMatchDetailsItem::OnDestroy() { updates_.Stop(); }

void GlobalChallengeMatchDetailsItem::DoInit(std::shared_ptr<MatchSummary> summary, const std::string& name) {
  Find();
  Show(loadingImage.get(), false);
  // Without a summary only the loading picture goes; whatever was shown before stays.
  if (!summary) return;
  if (MatchManager::Instance) MatchManager::Instance->AddMatchSummaryListner(summary->MatchId);
  matchSummaryData = summary;
  // An inactive item does not watch yet; OnEnable does it later from the summary stored just
  // above.
  if (isActiveAndEnabled()) updates_.Watch(summary->MatchId);
  isInRetry = false;
  CancelInvoke("CountDown");
  auto deadline = match::ParseDeadline(summary->Deadline);
  deadline_ = deadline.value_or(engine::DateTime());
  // A deadline that cannot be parsed counts as finished. The default date put in deadline_ is then
  // not used, because no countdown starts.
  isMatchFinished = !deadline || *deadline < engine::Clock::UtcNow();
  if (titleText) titleText->SetText(isMatchFinished ? "Finished" : "");
  if (!isMatchFinished) InvokeRepeating("CountDown", 0.f, 1.f, [this] { CountDown(); });
  if (matchName) matchName->SetText(name);
  if (matchTotalPlayer) matchTotalPlayer->SetText(std::to_string(summary->TotalPlayer));
  if (matchTotalBet) matchTotalBet->SetText(std::to_string(summary->TotalBet));
  if (matchPerBet) matchPerBet->SetText(std::to_string(summary->Bet));
  SetTopPlayers(summary->TopPlayersData);
  // Coins equal to the bet are enough: a bet of 50 passes with 50 coins. When this is false,
  // neither the join nor the retry button shows, whether or not the player has joined.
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
  // Less than one second left already counts as over, so 0.8 s ends it on this tick. The text just
  // set is replaced, the buttons change over to the claim, and the timer stops itself.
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
  // Rows made for an earlier ranking are hidden first and reused below. If 5 players follow 8, the
  // last three rows stay hidden.
  for (auto& row : challengePlayerList)
    if (row) Show(row.get(), false);
  auto ranked = match::RankedPlayers(players);
  const std::string me = engine::Application::deviceUniqueIdentifier();
  int own = -1;
  engine::Transform* parent = matchPlayerListParent ? matchPlayerListParent->transform() : transform();
  for (std::size_t i = 0; i < ranked.size(); ++i) {
    ChallengeMatchPlayerItem* row = match::PlayerRow(challengePlayerList, i, parent);
    // Without a row the rest of the ranking is left out, and the player's own entry is not looked
    // for beyond this point.
    if (!row) break;
    Show(row, true);
    row->Init(ranked[i], int(i), false, isGlobal);
    if (ranked[i]->PlayerId == me) own = int(i);
  }
  if (own >= 0 && selfChallengeItem) selfChallengeItem->Init(ranked[std::size_t(own)], own, true, false);
  // The join panel and the own row exclude each other: the row shows when this device's id is
  // found in the ranking. An index of 0, the first place, counts as found, hence -1 for none.
  Show(joinMatchPlane.get(), own < 0);
  Show(selfChallengeItem.get(), own >= 0);
  Show(noJoinedPlayer.get(), ranked.empty());
}

void GlobalChallengeMatchDetailsItem::OnJoinMatchBtnClicked() {
  if (!matchSummaryData || isMatchFinished) return;
  match::JoinFromList(this, isInRetry, matchSummaryData->MatchId);
}

void GlobalChallengeMatchDetailsItem::OnGetRewardBtnClicked() {
  if (!matchSummaryData) return;
  // Hidden before the claim is sent, so the button cannot be pressed a second time while the
  // answer is awaited.
  Show(getRewardBtn.get(), false);
  match::ClaimFromRow(this, matchSummaryData->MatchId, [this] {
    matchSummaryData.reset();
    match::HideRow(this);
    if (GlobalChallengeMatchDetailsPlane::instance) GlobalChallengeMatchDetailsPlane::instance->MatchItemRemoved();
  });
}

ENGINE_REGISTER_COMPONENT(GlobalChallengeMatchDetailsItem, [](auto& t) { t.template Base<engine::Behaviour>(); });
