/*
 * Runs one challenge cell from lookup to claim. The child objects and click handlers are bound
 * once; Init then requests the match summary, and its answer fills the cell, starts the watch for
 * live changes and, for a running match, a countdown ticking each second. The ticks settle whether
 * the match is over and can still be joined, and Update turns those flags and the coin balance
 * into button visibility on every frame. Clicks lead on to joining again, claiming or the group
 * chat.
 */
#include "match/ChallengeMatchItem.h"

#include "app/events/EventTriggerListener.h"
#include "app/utility/GameUtility.h"
#include "app/windows/UIMainController.h"
#include "app/windows/UIWindowManager.h"
#include "data/GamePlayData.h"
#include "lobby/SingleLevelChoose.h"
#include "match/ChallengeData.h"
#include "match/ChallengeMatchPlane.h"
#include "match/ChallengeMatchPlayerItem.h"
#include "match/ChallengeRows.h"
#include "match/MatchManager.h"
#include "match/MatchValues.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "social/BuddyLoomManager.h"
#include "social/BuddyLoomViewController.h"

using match::Child;
using match::Show;

void ChallengeMatchItem::Awake() { Find(); }

// Called from both Awake and Init, so a cell can be set up before its Awake has run. The flag
// makes the second call a no-op; without it the player-count handler below would be wrapped around
// itself again.
void ChallengeMatchItem::Find() {
  if (found_) return;
  found_ = true;
  engine::GameObject* go = gameObject();
  matchItemRect = dynamic_cast<engine::ui::RectTransform*>(go->transform());
  showDetailsBtn = GameUtility::FindDeepChild<engine::ui::Button>(go, "bg");
  matchPlayerListParent = Child(go, "PlayerItemContent");
  loadingImage = Child(go, "Image_Loading");
  matchStatus = GameUtility::FindDeepChild<engine::ui::Text>(go, "Text_MatchStatus");
  matchStatusObj = Child(go, "RemainTime");
  challengeLevel = GameUtility::FindDeepChild<engine::ui::Text>(go, "Text_Level");
  totalPlayers = GameUtility::FindDeepChild<engine::ui::Text>(go, "Text_Players");
  totalBet = GameUtility::FindDeepChild<engine::ui::Text>(go, "Text_Bet");
  getRewardBtn = GameUtility::FindDeepChild<engine::ui::Button>(go, "Button_GetReward");
  getRewardTitleBtn = GameUtility::FindDeepChild<engine::ui::Button>(go, "GetReward");
  getRewardTitleText = GameUtility::FindDeepChild<engine::ui::Text>(go, "GetTitleRewardText");
  retryBtn = GameUtility::FindDeepChild<engine::ui::Button>(go, "Button_Retry");
  arrowKai = Child(go, "jiantouKai");
  arrowGuan = Child(go, "jiantouGuan");
  detailObj = Child(go, "Details");
  if (engine::GameObject* own = Child(go, "MatchOwnItem")) selfChallengeItem = own->GetComponent<ChallengeMatchPlayerItem>();
  groupChatBtn = GameUtility::FindDeepChild<engine::ui::Button>(go, "Button_GroupChat");
  EventTriggerListener::OnClickAddListener(showDetailsBtn.get(), [this] { OnShowDetailsBtnClicked(); }, true);
  EventTriggerListener::OnClickAddListener(retryBtn.get(), [this] { OnRetryBtnClicked(); }, true);
  EventTriggerListener::OnClickAddListener(getRewardBtn.get(), [this] { OnGetRewardBtnClicked(); }, true);
  EventTriggerListener::OnClickAddListener(getRewardTitleBtn.get(), [this] { OnGetRewardBtnClicked(); }, true);
  EventTriggerListener::OnClickAddListener(groupChatBtn.get(), [this] { OnGroupChatBtnClicked(); }, true);
  updates_.ShowCountsIn(totalPlayers.get(), totalBet.get());
  // The handler already in place is kept in count and runs first; the chat button then follows the
  // new number, so 2 players hide it and 3 show it.
  updates_.players = [this, count = updates_.players](int n) {
    count(n);
    Show(groupChatBtn.get(), n >= minGroupChatPlayers);
  };
  updates_.podium = [this](const MatchSummary::PlayerMap& players) { SetTopPlayers(players); };
}

void ChallengeMatchItem::Init(const std::string& matchId, bool isFinished) {
  Find();
  requestFinish = isFinished;
  if (!MatchManager::Instance) return;
  // The answer may arrive after the cell has gone, so the callback holds a Ref and tests it before
  // touching a member.
  engine::Ref<ChallengeMatchItem> self(this);
  MatchManager::Instance->GetMatchSummaryData(matchId, false, [self](std::shared_ptr<MatchSummary> summary) {
    if (!self) return;
    // Done before the summary is checked, so the loading image also goes away when no summary
    // came.
    Show(self->loadingImage.get(), false);
    if (!summary || !MatchManager::Instance) return;
    MatchManager::Instance->AddMatchSummaryListner(summary->MatchId);
    self->currMatchData = summary;
    self->isInRetry = false;
    self->updates_.Watch(summary->MatchId);
    self->isMatchFinished = MatchManager::IsMatchFinished(summary.get());
    // A cell shows only on the tab of its state.
    if (self->isMatchFinished != self->requestFinish) {
      Show(self->gameObject(), false);
      return;
    }
    // Init can run again on the same cell; the earlier countdown is dropped before the deadline it
    // reads is replaced.
    self->CancelInvoke("CountDown");
    // A deadline that cannot be parsed becomes a default DateTime.
    self->deadline_ = match::ParseDeadline(summary->Deadline).value_or(engine::DateTime());
    // Only a first value for a running match: the countdown's ticks narrow it as the deadline
    // nears.
    self->canRetry = !self->isMatchFinished;
    Show(self->matchStatusObj.get(), !self->isMatchFinished);
    Show(self->getRewardTitleBtn.get(), self->isMatchFinished);
    if (self->matchStatus) self->matchStatus->SetText(self->isMatchFinished ? "Finished" : "");
    if (self->isMatchFinished && self->getRewardTitleText) self->getRewardTitleText->SetText("x" + std::to_string(summary->Bet));
    // The first tick has no delay, so the empty status text set above is replaced without waiting
    // a second.
    if (!self->isMatchFinished) self->InvokeRepeating("CountDown", 0.f, 1.f, [s = self.get()] { s->CountDown(); });
    std::string level = summary->MatchName;
    // "level-12" is shown as "12"; a name without that prefix is shown whole.
    if (level.rfind("level-", 0) == 0) level = level.substr(6);
    if (self->challengeLevel) self->challengeLevel->SetText(level);
    if (self->totalPlayers) self->totalPlayers->SetText(std::to_string(summary->TotalPlayer));
    self->SetTopPlayers(summary->TopPlayersData);
    if (self->totalBet) self->totalBet->SetText(std::to_string(summary->TotalBet));
    Show(self->groupChatBtn.get(), summary->TotalPlayer >= minGroupChatPlayers);
  });
}

void ChallengeMatchItem::CountDown() {
  // Claiming clears the summary, and the next tick then ends the countdown by itself.
  if (!currMatchData) return CancelInvoke("CountDown");
  engine::TimeSpan remaining = deadline_ - engine::Clock::UtcNow();
  // No joining again in the last minute.
  canRetry = remaining.TotalMinutes() >= 1;
  Show(matchStatusObj.get(), true);
  Show(getRewardTitleBtn.get(), false);
  if (matchStatus) matchStatus->SetText(match::CountdownText(remaining));
  // Must follow the lines above, since it overrides the text and visibility they have just set.
  // The cell turns into a finished one in place: the reward button replaces the time, and the
  // countdown stops itself.
  if (remaining.TotalSeconds() < 1) {
    isMatchFinished = true;
    Show(matchStatusObj.get(), false);
    Show(getRewardTitleBtn.get(), true);
    if (getRewardTitleText) getRewardTitleText->SetText("x" + std::to_string(currMatchData->Bet));
    if (matchStatus) matchStatus->SetText("Finished");
    canRetry = false;
    CancelInvoke("CountDown");
  }
}

void ChallengeMatchItem::Update() {
  if (!currMatchData) return;
  Show(getRewardBtn.get(), isMatchFinished);
  // Checked on each frame because the balance can change while the cell is open: with a bet of
  // 100, 99 coins hide the button and 100 show it.
  Show(retryBtn.get(), canRetry && GamePlayData::Instance().GetCurrentCoinNum() >= currMatchData->Bet);
  Show(arrowKai.get(), isShowDetails);
  Show(arrowGuan.get(), !isShowDetails);
}

// Used for the first fill and for each later podium change. Rows are kept and reused, so all are
// hidden first: after five players, an update with three leaves the last two rows hidden instead
// of showing old names.
void ChallengeMatchItem::SetTopPlayers(const MatchSummary::PlayerMap& players) {
  for (auto& row : challengePlayerList)
    if (row) Show(row.get(), false);
  auto ranked = match::RankedPlayers(players);
  const std::string me = engine::Application::deviceUniqueIdentifier();
  engine::Transform* parent = matchPlayerListParent ? matchPlayerListParent->transform() : transform();
  for (std::size_t i = 0; i < ranked.size(); ++i) {
    if (ChallengeMatchPlayerItem* row = match::PlayerRow(challengePlayerList, i, parent)) {
      row->Init(ranked[i], int(i), false, false);
      Show(row, true);
    }
    // The player is recognised by device id. The entry and its zero-based place are stored even
    // when no row could be had, for the details panel to read when it is opened.
    if (ranked[i]->PlayerId == me) {
      selfPlayerData = ranked[i];
      currentRank = int(i);
    }
  }
}

void ChallengeMatchItem::SetHeight(float height) {
  if (!matchItemRect) return;
  // The width is passed back unchanged; only the height differs between the open and closed cell.
  matchItemRect->SetSizeDelta({matchItemRect->sizeDelta().x, height});
}

void ChallengeMatchItem::OnShowDetailsBtnClicked() {
  isShowDetails = !isShowDetails;
  Show(detailObj.get(), isShowDetails);
  // The player's own row is filled at each opening, from the latest stored place, and is skipped
  // while no entry for this device has been seen.
  if (isShowDetails && selfPlayerData && selfChallengeItem) selfChallengeItem->Init(selfPlayerData, currentRank, true, false);
  SetHeight(isShowDetails ? heightMax : heightMin);
  // Comes after the height change, by default between 163 and 640, so that the list is arranged
  // with the new size.
  if (ChallengeMatchPlane::instance) ChallengeMatchPlane::instance->RefreshGridPosition();
}

void ChallengeMatchItem::OnRetryBtnClicked() {
  // Repeats the conditions behind the button's visibility, because that was last set in Update and
  // the time or the coins may have moved since.
  if (!currMatchData || !canRetry || GamePlayData::Instance().GetCurrentCoinNum() < currMatchData->Bet) return;
  // The callback captures nothing from the cell, so it can close the window the cell belongs to.
  match::JoinFromList(this, isInRetry, currMatchData->MatchId, [](std::shared_ptr<MatchSummary>) {
    UIMainController* main = UIMainController::instance;
    if (!main) return;
    GamePlayData& data = GamePlayData::Instance();
    auto level = data.level2LevelInfo.find(data.GetChallengeData()->challengeLevelIndex);
    main->Pop();
    main->Push(UIType::SingeGameLevel);
    // Tested only after the window change: a level index missing from the table still brings the
    // player to the level list, but no level card opens.
    if (level == data.level2LevelInfo.end()) return;
    main->HttpPush(UIType::SingleLevelChoose);
    if (UIBaseWindow* w = UIWindowManager::GetInstance().GetWindow(UIType::SingleLevelChoose))
      if (auto* card = w->GetComponent<SingleLevelChoose>()) card->Init(level->second, true);
  });
}

void ChallengeMatchItem::OnGetRewardBtnClicked() {
  if (!currMatchData) return;
  Show(getRewardBtn.get(), false);
  Show(getRewardTitleBtn.get(), false);
  // When the claim calls back, the plane is told first. Dropping the summary then makes Update,
  // the countdown and the retry, claim and chat handlers return at once.
  match::ClaimFromRow(this, currMatchData->MatchId, [this] {
    if (ChallengeMatchPlane::instance) ChallengeMatchPlane::instance->MatchItemRemoved();
    currMatchData.reset();
    match::HideRow(this);
  });
}

void ChallengeMatchItem::OnGroupChatBtnClicked() {
  if (!currMatchData) return;
  // The match id itself names the conversation, so no separate chat id is stored.
  if (BuddyLoomManager* friends = BuddyLoomManager::Instance())
    if (friends->ViewController) friends->ViewController->ShowMessagingWith(currMatchData->MatchId, true);
}

// Leaves the cell closed and idle: the details fold back to the small height, and both countdown
// and watch end. Enabling the cell again restarts neither; that takes another Init.
void ChallengeMatchItem::OnDisable() {
  CancelInvoke("CountDown");
  if (isShowDetails) {
    isShowDetails = false;
    Show(detailObj.get(), false);
    SetHeight(heightMin);
  }
  updates_.Stop();
}

// The watch's handlers capture this cell, so it must not outlive it.
void ChallengeMatchItem::OnDestroy() { updates_.Stop(); }

ENGINE_REGISTER_COMPONENT(ChallengeMatchItem, [](auto& t) { t.template Base<engine::Behaviour>(); });
