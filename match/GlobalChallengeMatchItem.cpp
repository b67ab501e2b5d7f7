/*
 * Shows one challenge in a list cell that is reused for other challenges as the list scrolls.
 * DoInit and Init both go through Begin, which records the id now shown, then request the summary,
 * and SetUp fills the cell when it arrives. Because answers can come after the cell has moved on,
 * the callbacks compare their id with shownId_ before touching anything. A one-second countdown
 * and the match watch then keep the cell current. Joining, claiming and opening the details need a
 * summary to be held.
 */
#include "match/GlobalChallengeMatchItem.h"

#include <algorithm>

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
#include "platform/engine/Reflection.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Text.h"

using match::Child;
using match::Show;

namespace {
ChallengeMatchPlayerItem* Row(engine::GameObject* root, const char* name) {
  engine::GameObject* go = Child(root, name);
  return go ? go->GetComponent<ChallengeMatchPlayerItem>() : nullptr;
}
}  // namespace

void GlobalChallengeMatchItem::Awake() { Find(); }

void GlobalChallengeMatchItem::Find() {
  // Begin calls this as well as Awake, since the list may fill a cell before its Awake. The guard
  // keeps the lookups and click hooks to one run.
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
  updates_.ShowCountsIn(matchTotalPlayer.get(), matchTotalBet.get());
  updates_.podium = [this](const MatchSummary::PlayerMap& players) { SetTopPlayers(players); };
}

void GlobalChallengeMatchItem::Begin(const std::string& matchId) {
  Find();
  // The same id again keeps the summary, the countdown and the watch running, so a list reload
  // does not blank a cell that still shows the same challenge. The retry in DoInit also relies on
  // this.
  if (matchId == shownId_) return;
  shownId_ = matchId;
  // A retry still waiting belongs to the previous challenge and must not start a load for it.
  CancelInvoke("RetryInit");
  updates_.Stop();
  // A cell that holds no summary has no old countdown to cancel and no old finished state to
  // clear.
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
    // Drops an answer that arrives after the cell is gone or has been given another challenge.
    // Without the id test, a slow answer for A would overwrite a cell that now shows B.
    if (!self || self->shownId_ != matchId) return;
    Show(self->loadingImage.get(), false);
    if (summary) return self->SetUp(std::move(summary), false);
    // Allows one retry per hand-out of the cell. A first empty answer sets the mark and asks again
    // after 1 s; a second empty answer ends here with the loading picture hidden. The list window
    // clears the mark before it calls DoInit.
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

// Needs a summary, which both callers test for. It may run again for the same challenge, so it
// first cancels the countdown that an earlier run may have started.
void GlobalChallengeMatchItem::SetUp(std::shared_ptr<MatchSummary> summary, bool joinedTab) {
  MatchManager::Instance->AddMatchSummaryListner(summary->MatchId);
  matchSummaryData = summary;
  isInRetry = false;
  updates_.Watch(summary->MatchId);
  CancelInvoke("CountDown");
  auto deadline = match::ParseDeadline(summary->Deadline);
  deadline_ = deadline.value_or(engine::DateTime());
  // The joined tab leaves the decision to MatchManager, while the global tab goes by the deadline
  // alone and treats one that cannot be parsed as finished.
  isMatchFinished = joinedTab ? MatchManager::IsMatchFinished(summary.get())
                              : (!deadline || *deadline < engine::Clock::UtcNow());
  if (titleText) titleText->SetText(isMatchFinished ? "Finished" : "");
  if (!isMatchFinished) InvokeRepeating("CountDown", 0.f, 1.f, [this] { CountDown(); });
  // The number is the entry's place in its list, counted from 1, so the list window has to set the
  // level field before it asks for the set-up. The same text is later passed to the details
  // window.
  nameText = AppText(joinedTab ? 57 : 56) + std::to_string(joinedTab ? nowChallengeLevel : nowGlobalLevel);
  if (matchName) matchName->SetText(nameText);
  if (matchTotalPlayer) matchTotalPlayer->SetText(std::to_string(summary->TotalPlayer));
  if (matchTotalBet) matchTotalBet->SetText(std::to_string(summary->TotalBet));
  if (matchPerBet) matchPerBet->SetText(std::to_string(summary->Bet));
  SetTopPlayers(summary->TopPlayersData);
  // These lines follow SetTopPlayers on purpose: it sets the join button from the ranking alone,
  // and here coins, deadline and joined state decide for the set-up. With a bet of 50 and 49
  // coins, both buttons are hidden.
  const bool canPay = !isMatchFinished && GamePlayData::Instance().GetCurrentCoinNum() >= summary->Bet;
  const bool joined = MatchManager::Instance->IsJoined(summary->MatchId);
  Show(retryMatchBtn.get(), canPay && joined);
  Show(joinMatchBtn.get(), canPay && !joined);
}

void GlobalChallengeMatchItem::CountDown() {
  if (!matchSummaryData) return CancelInvoke("CountDown");
  engine::TimeSpan remaining = deadline_ - engine::Clock::UtcNow();
  if (titleText) titleText->SetText(match::CountdownText(remaining));
  // The last partial second already counts as finished, so no further tick is needed. The claim
  // button is not touched here because Update follows isMatchFinished.
  if (remaining.TotalSeconds() < 1) {
    isMatchFinished = true;
    if (titleText) titleText->SetText("Finished");
    Show(retryMatchBtn.get(), false);
    Show(joinMatchBtn.get(), false);
    CancelInvoke("CountDown");
  }
}

void GlobalChallengeMatchItem::Update() {
  // The claim button follows the finished flag on every frame while a summary is held. After a
  // claim the summary is gone and the button is left alone.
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
  // Each place shows either its player or the "nobody" mark. With two ranked players, places 0 and
  // 1 are filled and the third shows "nobody".
  for (std::size_t i = 0; i < 3; ++i) {
    const bool filled = i < ranked.size();
    Show(places[i].message, filled);
    Show(places[i].nobody, !filled);
    if (filled && places[i].row) places[i].row->Init(ranked[i], int(i), false, false);
  }
  const std::string me = engine::Application::deviceUniqueIdentifier();
  auto own = std::find_if(ranked.begin(), ranked.end(), [&](const auto& p) { return p->PlayerId == me; });
  if (own != ranked.end()) {
    // The distance from the start of the ranking is the zero-based place, the same numbering the
    // three top rows use.
    if (selfChallengeItem) selfChallengeItem->Init(*own, int(own - ranked.begin()), true, false);
    Show(selfMessage.get(), true);
    Show(joinMatchBtn.get(), false);
  } else {
    Show(selfMessage.get(), false);
    Show(joinMatchBtn.get(), true);
  }
}

void GlobalChallengeMatchItem::OnJoinMatchBtnClicked() {
  if (!matchSummaryData || isMatchFinished) return;
  match::JoinFromList(this, isInRetry, matchSummaryData->MatchId);
}

void GlobalChallengeMatchItem::OnGetRewardBtnClicked() {
  if (!matchSummaryData) return;
  Show(getRewardBtn.get(), false);
  // Copied because the callback drops the summary but still needs the id afterwards, both to
  // recognise its challenge and to tell the list which entry to remove.
  const std::string id = matchSummaryData->MatchId;
  match::ClaimFromRow(this, id, [this, id] {
    // A later answer for a challenge this cell no longer shows leaves the cell alone.
    if (shownId_ != id) return;
    matchSummaryData.reset();
    match::HideRow(this);
    // The list closes the gap the claimed challenge leaves.
    if (GlobalChallengeMatchPlane::instance) GlobalChallengeMatchPlane::instance->MatchItemRemoved(id);
  });
}

void GlobalChallengeMatchItem::OnDetailBtnClicked() {
  if (!matchSummaryData || !UIMainController::instance) return;
  UIMainController::instance->Push(UIType::GlobalChallengeMatchDetailsPlane);
  // Push comes first so that the window can register itself as the instance. It shares this cell's
  // summary, so no second request is made here.
  if (GlobalChallengeMatchDetailsPlane::instance) GlobalChallengeMatchDetailsPlane::instance->Init(matchSummaryData, nameText);
}

void GlobalChallengeMatchItem::OnDisable() {
  CancelInvoke("CountDown");
  updates_.Stop();
}

void GlobalChallengeMatchItem::OnDestroy() { updates_.Stop(); }

ENGINE_REGISTER_COMPONENT(GlobalChallengeMatchItem, [](auto& t) { t.template Base<listview::CellView>(); });
