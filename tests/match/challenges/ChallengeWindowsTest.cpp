// The challenge list, details and joined windows: cells and rows filled from the cloud, the
// countdown turning to "Finished", who may join, the podium and the ranking, the expanding joined
// cell with its group chat, and a finished challenge paid once whichever window claims it.
#include <gtest/gtest.h>

#include "match/ChallengeMatchItem.h"
#include "match/ChallengeMatchPlane.h"
#include "match/ChallengeMatchPlayerItem.h"
#include "match/ChallengeRows.h"
#include "match/GlobalChallengeMatchDetailsItem.h"
#include "match/GlobalChallengeMatchDetailsPlane.h"
#include "match/GlobalChallengeMatchItem.h"
#include "match/GlobalChallengeMatchPlane.h"
#include "match/MatchManager.h"
#include "match/MatchValues.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/render/Sprite.h"
#include "platform/engine/Resources.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "platform/listview/CellView.h"
#include "platform/listview/ListView.h"
#include "tests/match/challenges/ChallengeFixture.h"

namespace {

// The stamp in the id is the same moment as kDeadline below.
const char* kGlobal = "20260304130203-global-1";
const char* kDeadline = "2026/03/04 13:02:03";  // 1 h 2 min 3 s after the test's noon

// Ids of fixed width, numbered from 1, so that their string order follows `i`; the ranking test
// relies on this for ties.
std::string Device(int i) {
  char id[33];
  std::snprintf(id, sizeof id, "%032x", i + 1);
  return id;
}

class ChallengeWindowsTest : public ChallengeTest {
 protected:
  /// A global challenge with `players` other participants (scores 10, 20, ...), listed as open.
  void SeedGlobal(const std::string& id, int players, const std::string& deadline = kDeadline, int bet = 500) {
    // Scores rise with the index, so the last player leads: with two players Device(1) has 20 and
    // Device(0) has 10. Each entry carries the same bet, so the pot is players times bet.
    cloud::Variant::Map entries;
    for (int i = 0; i < players; ++i) entries[Device(i)] = Entry(10.0 * (i + 1), bet);
    SeedMatch(id, "level-7", bet, deadline, entries);
    Write("GlobalChallengeList/" + id, deadline);
  }
  // The list counts as loaded once its loading image is hidden; the extra frames let the cells
  // fill. The result may be null, which is why callers assert it.
  GlobalChallengeMatchPlane* OpenList() {
    UIMainController::instance->Push(UIType::GlobalChallengeMatchPlane);
    StepUntil([] { return GlobalChallengeMatchPlane::instance && !GlobalChallengeMatchPlane::instance->loadingImage->activeSelf(); });
    Settle();
    return GlobalChallengeMatchPlane::instance.get();
  }
  // The list keeps cells it is not showing, so inactive and empty ones are skipped. The pointers
  // are borrowed from the list and may show another challenge after a reload or a scroll.
  std::vector<GlobalChallengeMatchItem*> ShownCells() {
    std::vector<GlobalChallengeMatchItem*> out;
    for (auto& c : GlobalChallengeMatchPlane::instance->globalChallengeMatchItemList)
      if (c && c->gameObject()->activeSelf()) out.push_back(c.get());
    return out;
  }
  // Something counts as on only if its parents are active too. Null counts as off, so a missing
  // part reads the same as a hidden one.
  static bool On(engine::Component* c) { return c && c->gameObject()->activeInHierarchy(); }
  static bool On(engine::GameObject* g) { return g && g->activeInHierarchy(); }
  // Runs until DialogTop reports UnKnown, which stands for no dialog, so that later checks of the
  // top dialog see only what the test caused.
  void ClosePopUps() {
    while (DialogTop() != UIType::UnKnown) UIMainController::instance->HttpPop();
  }
};

TEST(ChallengeRowsTest, CountdownPlacesAndTimesReadAsShown) {
  EXPECT_EQ(match::CountdownText(engine::TimeSpan(1, 2, 3)), "01:02:03");
  // 49 hours are two days and one hour, and only the one hour appears. A time already past, as in
  // the next case, stops at zero instead of going negative.
  EXPECT_EQ(match::CountdownText(engine::TimeSpan(49, 0, 5)), "01:00:05") << "days are not shown";
  EXPECT_EQ(match::CountdownText(engine::TimeSpan(0, 0, -4)), "00:00:00");
  MatchSummary::PlayerMap players;
  // The scores 0 to 4 come five times each, so the 20 places go to scores 4 down to 1 and the five
  // players with 0 drop out. Every score has ties, which puts the second sort key to work.
  for (int i = 0; i < 25; ++i) players[Device(i)] = std::make_shared<PlayerData>(Device(i), i % 5, 500);
  auto ranked = match::RankedPlayers(players);
  ASSERT_EQ(ranked.size(), 20u);
  // Each neighbour pair must be strictly ordered, by higher score or, on a tie, by smaller id.
  // That makes the ranking the same on every device, whatever order the entries arrive in.
  for (std::size_t i = 1; i < ranked.size(); ++i)
    EXPECT_TRUE(ranked[i - 1]->Score > ranked[i]->Score ||
                (ranked[i - 1]->Score == ranked[i]->Score && ranked[i - 1]->PlayerId < ranked[i]->PlayerId));
}

TEST_F(ChallengeWindowsTest, TheListCountsDownShowsThePodiumAndWhoMayJoin) {
  SeedGlobal(kGlobal, 2);
  SeedGlobal("20260304110000-global-2", 1, "2026/03/04 11:00:00");  // over: not listed
  ASSERT_TRUE(SignedInLobby());
  ClosePopUps();
  SetCoins(499);
  // Half a second over 1 h 2 min 3 s before the deadline, for the frames the list takes to open.
  engine::Clock::Set(*match::ParseDeadline(kDeadline) - engine::TimeSpan::FromSeconds(3723.5));
  GlobalChallengeMatchPlane* list = OpenList();
  ASSERT_TRUE(list);
  EXPECT_EQ(list->currentTypes, GlobalChallengeMatchPlane::ButtonTypes::NoFinished);
  EXPECT_TRUE(On(list->noFinishEffect.get()));
  EXPECT_FALSE(On(list->finishEffect.get()));
  auto cells = ShownCells();
  ASSERT_EQ(cells.size(), 1u);
  GlobalChallengeMatchItem* cell = cells[0];
  // The number in the name is the place in the list counted from 1, not the number at the end of
  // the match id.
  EXPECT_EQ(cell->matchName->text(), AppTextOf(56) + "1");
  EXPECT_EQ(cell->titleText->text(), "01:02:03");
  EXPECT_EQ(cell->matchTotalPlayer->text(), "2");
  EXPECT_EQ(cell->matchTotalBet->text(), "1000");
  EXPECT_EQ(cell->matchPerBet->text(), "500");
  EXPECT_FALSE(On(cell->joinMatchBtn.get())) << "one coin short of the bet";
  EXPECT_FALSE(On(cell->retryMatchBtn.get()));
  EXPECT_TRUE(On(cell->topChallengeMessage.get()));
  EXPECT_TRUE(On(cell->secondChallengeMessage.get()));
  EXPECT_FALSE(On(cell->thirdChallengeMessage.get()));
  EXPECT_TRUE(On(cell->thirdChallengeNobody.get())) << "two players: place 3 is empty";
  EXPECT_EQ(cell->topChallengeItem->matchPlayerData->PlayerId, Device(1)) << "the best score first";

  // Pressing the selected tab again does not reload.
  list->loadingImage->SetActive(true);
  // The loading image, switched on by hand, is the marker here: this press has to leave it alone.
  list->OnClickNoFinishBtn();
  EXPECT_TRUE(list->loadingImage->activeSelf());
  list->loadingImage->SetActive(false);

  // With the coins the player may join; at the deadline the cell turns to the claim.
  SetCoins(500);
  // Leaving the tab and coming back is what makes the cells look at the new coin count, since
  // pressing the selected tab has no effect.
  list->OnClickFinishBtn();
  list->OnClickNoFinishBtn();
  StepUntil([&] { return !ShownCells().empty() && ShownCells()[0]->matchSummaryData; });
  // The reload may have put the challenge into a different cell, so the old pointer is replaced.
  cell = ShownCells()[0];
  EXPECT_TRUE(On(cell->joinMatchBtn.get()));
  EXPECT_FALSE(On(cell->getRewardBtn.get()));
  // The clock stands exactly on the deadline, which already counts as finished.
  engine::Clock::Set(*match::ParseDeadline(kDeadline));
  // Moving the clock alone does not redraw the cell; a little over a second of game time lets its
  // countdown update.
  harness->Advance(1.1f);
  EXPECT_EQ(cell->titleText->text(), "Finished");
  EXPECT_FALSE(On(cell->joinMatchBtn.get()));
  EXPECT_TRUE(On(cell->getRewardBtn.get()));
}

TEST_F(ChallengeWindowsTest, ALongListBuildsCellsNearTheViewAndHandsThemOnAsItScrolls) {
  std::vector<std::string> ids;
  for (int i = 0; i < 8; ++i) {
    // The stamps end in 00 to 07, so the ids sort in the order they are made and index `i` is also
    // the place in the list. The bets 100 to 800 differ, so a cell left with another challenge's
    // text gives itself away.
    ids.push_back("2026030413020" + std::to_string(i) + "-global-" + std::to_string(10 + i));
    SeedGlobal(ids.back(), 1, kDeadline, 100 * (i + 1));
  }
  ASSERT_TRUE(SignedInLobby());
  ClosePopUps();
  // Covers the highest bet of 800, so every cell should offer to join.
  SetCoins(5000);
  GlobalChallengeMatchPlane* list = OpenList();
  ASSERT_TRUE(list && list->matchList);
  EXPECT_EQ(list->matchList->numberOfCells(), 8);
  EXPECT_LE(list->globalChallengeMatchItemList.size(), 3u) << "two cells fit in the view, one more waits below";
  // Each shown cell holds the challenge of its place, at the top, at the end, and once an entry
  // before the shown ones has left.
  auto expectPlaces = [&](const std::vector<int>& entryOf, const char* where) {
    auto shown = list->matchList->activeCellViews();
    ASSERT_FALSE(shown.empty()) << where;
    for (listview::CellView* c : shown) {
      auto* cell = static_cast<GlobalChallengeMatchItem*>(c);
      const int entry = entryOf[std::size_t(c->dataIndex)];
      ASSERT_TRUE(cell->matchSummaryData) << where << " place " << c->dataIndex;
      EXPECT_EQ(cell->matchSummaryData->MatchId, ids[std::size_t(entry)]) << where;
      EXPECT_EQ(cell->matchPerBet->text(), std::to_string(100 * (entry + 1))) << where;
      EXPECT_EQ(cell->matchName->text(), AppTextOf(56) + std::to_string(c->dataIndex + 1)) << where;
      EXPECT_TRUE(On(cell->joinMatchBtn.get())) << where;
    }
  };
  expectPlaces({0, 1, 2, 3, 4, 5, 6, 7}, "top");
  // Jumps over the places between, so cells built for the top have to take on challenges from the
  // end.
  list->matchList->JumpToDataIndex(7);
  Settle();
  EXPECT_EQ(list->matchList->endDataIndex(), 7);
  expectPlaces({0, 1, 2, 3, 4, 5, 6, 7}, "end");
  EXPECT_LE(list->globalChallengeMatchItemList.size(), 4u) << "the cells were handed on, not made again";
  // The removed entry lies above the view, so the shown challenges stay but move up one place:
  // ids[7] goes from place 7 to 6 and its name from number 8 to 7. That is why the map below skips
  // entry 1.
  list->MatchItemRemoved(ids[1]);
  Settle();
  EXPECT_EQ(list->matchList->numberOfCells(), 7);
  expectPlaces({0, 2, 3, 4, 5, 6, 7}, "after a removal");
}

TEST_F(ChallengeWindowsTest, ACellFollowsItsOwnChallengeLiveAndNoOther) {
  const std::string busy = "20260304130201-global-1", quiet = "20260304130202-global-2";
  SeedGlobal(busy, 1);
  SeedGlobal(quiet, 1);
  ASSERT_TRUE(SignedInLobby());
  ClosePopUps();
  GlobalChallengeMatchPlane* list = OpenList();
  ASSERT_TRUE(list);
  // Keyed by match id, so the checks do not depend on which cell got which challenge.
  std::map<std::string, GlobalChallengeMatchItem*> cells;
  for (GlobalChallengeMatchItem* c : ShownCells())
    if (c->matchSummaryData) cells[c->matchSummaryData->MatchId] = c;
  ASSERT_EQ(cells.size(), 2u);
  // A second marksman joins the busy one with a better score.
  Write("MatchData/" + busy + "/" + Device(7), Entry(99, 500));
  // Entry and totals are separate nodes, and writing an entry directly changes no total, so the
  // test keeps them in step itself: two players at 500 make 1000.
  Write("ChallengeMatch/" + busy + "/TotalPlayer", 2);
  Write("ChallengeMatch/" + busy + "/TotalBet", 1000);
  // No reload takes place here, only frames, so whatever changes in the cells came from the cloud
  // by itself.
  Settle();
  EXPECT_EQ(cells[busy]->matchTotalPlayer->text(), "2");
  EXPECT_EQ(cells[busy]->matchTotalBet->text(), "1000");
  EXPECT_TRUE(On(cells[busy]->secondChallengeMessage.get()));
  EXPECT_EQ(cells[busy]->topChallengeItem->matchPlayerData->PlayerId, Device(7));
  // Both challenges began with the same single player and bet, so an update sent to the wrong cell
  // would show here.
  EXPECT_EQ(cells[quiet]->matchTotalPlayer->text(), "1");
  EXPECT_EQ(cells[quiet]->matchTotalBet->text(), "500");
  EXPECT_FALSE(On(cells[quiet]->secondChallengeMessage.get()));
  // Closed, the list's cells take no more updates.
  UIMainController::instance->Pop();
  Settle();
  Write("ChallengeMatch/" + busy + "/TotalPlayer", 3);
  Settle();
  // The value stays at 2 although the cloud now says 3. The pointer is still read after the window
  // closed, so this relies on the closed list keeping its cells.
  EXPECT_EQ(cells[busy]->matchTotalPlayer->text(), "2");
}

TEST_F(ChallengeWindowsTest, DetailsRankTwentyWithBadgesPlacesAndTimes) {
  cloud::Variant::Map entries;
  // 25 players with scores 100 to 124, more than the 20 the window ranks. With Device(21) lowered
  // below, the last place falls to Device(4) with 104.
  for (int i = 0; i < 25; ++i) entries[Device(i)] = Entry(100.0 + i, 500);
  entries[Device(21)] = Entry(7.987655, 500);  // 7 points in 12.345 s, well below the top 20
  SeedMatch(kGlobal, "level-7", 500, kDeadline, entries);
  ASSERT_TRUE(SignedInLobby());
  std::shared_ptr<MatchSummary> summary;
  MatchManager::Instance->GetMatchSummaryData(kGlobal, false, [&](std::shared_ptr<MatchSummary> s) { summary = s; });
  ASSERT_TRUE(StepUntil([&] { return summary != nullptr; }));
  // Puts the low scorer into the summary by hand, so that it surely holds a player whom the
  // ranking must leave out.
  summary->TopPlayersData[Device(21)] = std::make_shared<PlayerData>(Device(21), 7.987655, 500);
  UIMainController::instance->Push(UIType::GlobalChallengeMatchDetailsPlane);
  // The window exists only after the push, and it shows nothing of this match until Init hands it
  // the summary.
  GlobalChallengeMatchDetailsPlane::instance->Init(summary, "Global Challenge 1");
  Settle();
  GlobalChallengeMatchDetailsItem* item = GlobalChallengeMatchDetailsPlane::instance->challengeDetailItem.get();
  int shown = 0;
  for (auto& row : item->challengePlayerList) shown += On(row.get());
  EXPECT_EQ(shown, 20);
  EXPECT_TRUE(On(item->joinMatchPlane.get())) << "the player is not among them";
  EXPECT_FALSE(On(item->selfChallengeItem.get()));
  ChallengeMatchPlayerItem* first = item->challengePlayerList[0].get();
  ChallengeMatchPlayerItem* fourth = item->challengePlayerList[3].get();
  // The badge is numbered from 0, so the first place uses Rank0 and the fourth Rank3, while the
  // written place counts from 1. The first place shows its badge without a number.
  EXPECT_EQ(first->levelState->sprite(), engine::Resources::Load<engine::Sprite>("ChallengeMatch/PlayerRank/ChallengeItemRank0"));
  EXPECT_FALSE(On(first->titleText.get()));
  EXPECT_EQ(fourth->levelState->sprite(), engine::Resources::Load<engine::Sprite>("ChallengeMatch/PlayerRank/ChallengeItemRank3"));
  EXPECT_EQ(fourth->titleText->text(), "No.4");
  EXPECT_TRUE(On(fourth->addFriendVideo.get())) << "a global challenge offers friends for a video";

  // The whole part of a score is the points; the fraction holds the time, as one minus the seconds
  // over 1000. So 7.987655 is 7 points and (1 - 0.987655) * 1000 = 12.345 s, 124 has no fraction
  // and reads as the full 1000 s or 16:40, and 3.5 is 500 s or 8:20. A faster player thus ranks
  // above a slower one with equal points.
  const struct {
    double score;
    const char *points, *time;
  } times[] = {{7.987655, "7", "(00:12:345)"}, {124, "124", "(16:40:000)"}, {3.5, "3", "(08:20:000)"}};
  for (const auto& t : times) {
    // The same row is filled again each time, so nothing of the previous player may remain in it.
    first->Init(std::make_shared<PlayerData>(Device(0), t.score, 500), 0, false, false);
    EXPECT_EQ(first->playerScore->text(), t.points) << t.score;
    EXPECT_EQ(first->playerTime->text(), t.time) << t.score;
  }
  // In a player's challenge the video mark is hidden and the add-friend button does nothing.
  EXPECT_FALSE(On(first->addFriendVideo.get()));
  first->OnAddFriendBtnClicked();
  Settle();
  EXPECT_TRUE(Read("UserFriends/" + Me()).isNull());
}

TEST_F(ChallengeWindowsTest, AJoinedCellOpensToItsRankingAndOffersTheGroupChatFromThreePlayers) {
  const std::string three = PeerMatch(1), two = PeerMatch(2), ended = PeerMatch(3);
  // The player's 30 comes after 50 and 40, which gives the "No.3" checked below.
  SeedMatch(three, "level-7", 500, kDeadline, {{kPeer, Entry(50, 500)}, {kStranger, Entry(40, 500)}, {Me(), Entry(30, 500)}});
  // Ends 30 s after the test's noon: still running, but inside the last minute.
  SeedMatch(two, "level-8", 500, "2026/03/04 12:00:30", {{kPeer, Entry(50, 500)}, {Me(), Entry(60, 500)}});
  SeedMatch(ended, "level-9", 500, "2026/03/04 11:00:00", {{kPeer, Entry(50, 500)}, {Me(), Entry(60, 500)}});
  ASSERT_TRUE(SignedInLobby());
  ClosePopUps();
  // Makes the matches known as the player's own. All three get a deadline of the next day here,
  // yet the ended one must land in the finished tab, so it is the match's own deadline in the
  // cloud that decides.
  for (const std::string& id : {three, two, ended}) MatchManager::Instance->AddMatch(id, "2026/03/05 12:00:00");
  SetCoins(5000);
  UIMainController::instance->Push(UIType::JoinedChallengeMatchPlane);
  Settle(60);
  ChallengeMatchPlane* plane = ChallengeMatchPlane::instance.get();
  ASSERT_TRUE(plane);
  std::map<std::string, ChallengeMatchItem*> cells;
  // The plane may keep hidden or unfilled cells, so only those on screen with a match are
  // gathered.
  for (auto& c : plane->challengeMatchItemList)
    if (c && On(c.get()) && c->currMatchData) cells[c->currMatchData->MatchId] = c.get();
  ASSERT_EQ(cells.size(), 2u) << "the running tab holds the running ones";
  EXPECT_TRUE(On(cells[three]->groupChatBtn.get()));
  EXPECT_FALSE(On(cells[two]->groupChatBtn.get()));
  EXPECT_EQ(cells[three]->challengeLevel->text(), "7");
  EXPECT_FALSE(On(cells[two]->retryBtn.get())) << "30 s left: no joining again in the last minute";
  EXPECT_TRUE(On(cells[three]->retryBtn.get()));

  ChallengeMatchItem* cell = cells[three];
  cell->OnShowDetailsBtnClicked();
  // One frame is enough for the opened cell to take its full height.
  harness->Step();
  EXPECT_EQ(cell->matchItemRect->sizeDelta().y, 640);
  EXPECT_TRUE(On(cell->detailObj.get()));
  EXPECT_EQ(cell->selfChallengeItem->titleText->text(), "No.3");

  // The group chat of the challenge opens on its match id.
  cell->OnGroupChatBtnClicked();
  Settle();
  EXPECT_EQ(MainTop(), UIType::MessagePlane);
  UIMainController::instance->Pop();
  Settle();

  plane->OnClickFinishBtn();
  Settle(60);
  // The other tab may use the same cells for other matches, so the old pairs of match and cell are
  // dropped.
  cells.clear();
  for (auto& c : plane->challengeMatchItemList)
    if (c && On(c.get()) && c->currMatchData) cells[c->currMatchData->MatchId] = c.get();
  ASSERT_EQ(cells.size(), 1u);
  EXPECT_EQ(cells[ended]->getRewardTitleText->text(), "x500");
  EXPECT_TRUE(On(cells[ended]->getRewardTitleBtn.get()));
  // Uses activeSelf because the closed details hide the button's parent; On would report it as off
  // even when it is set to show.
  EXPECT_TRUE(cells[ended]->getRewardBtn->gameObject()->activeSelf()) << "in the details, shown when opened";
}

TEST_F(ChallengeWindowsTest, AFinishedChallengeIsPaidOnceWhicheverWindowClaims) {
  const std::string id = PeerMatch();
  // The player leads with 60 against 50, so the winner's share of a pot of 1000 is due.
  SeedMatch(id, "level-7", 500, "2026/03/04 11:00:00", {{kPeer, Entry(50, 500)}, {Me(), Entry(60, 500)}});
  ASSERT_TRUE(SignedInLobby());
  ClosePopUps();
  MatchManager::Instance->AddMatch(id, "2026/03/04 11:00:00");
  // Starting from zero, the balance is exactly what has been paid.
  SetCoins(0);
  UIMainController::instance->Push(UIType::GlobalChallengeMatchPlane);
  Settle();
  GlobalChallengeMatchPlane* list = GlobalChallengeMatchPlane::instance.get();
  list->OnClickFinishBtn();
  Settle(60);
  auto cells = ShownCells();
  ASSERT_EQ(cells.size(), 1u);
  GlobalChallengeMatchItem* cell = cells[0];
  // The finished tab names the player's own challenges with another text than the open global
  // ones, again numbered from 1.
  EXPECT_EQ(cell->matchName->text(), AppTextOf(57) + "1");
  ASSERT_TRUE(On(cell->getRewardBtn.get()));
  // Held on to because the paid cell leaves the list, and the details window needs the summary
  // afterwards.
  std::shared_ptr<MatchSummary> summary = cell->matchSummaryData;

  // Two presses, then the details window's own claim: the winner's 0.7 of 1000, once.
  cell->OnGetRewardBtnClicked();
  // No frame runs between the two presses, so the second arrives while the first claim is still
  // under way.
  cell->OnGetRewardBtnClicked();
  Settle(60);
  EXPECT_EQ(Coins(), 700);
  EXPECT_EQ(DialogTop(), UIType::RecieveRewardPlane);
  EXPECT_TRUE(On(list->noJoinedMatch.get()));
  // The reward dialog of the first claim has to go, or the check at the end could not tell it from
  // a second one.
  ClosePopUps();
  UIMainController::instance->Push(UIType::GlobalChallengeMatchDetailsPlane);
  // Gets the summary from before the payment, so the window looks as if the reward were still to
  // be had; only the claim itself can find out that it is gone.
  GlobalChallengeMatchDetailsPlane::instance->Init(summary, "Challenge 1");
  Settle();
  GlobalChallengeMatchDetailsPlane::instance->challengeDetailItem->OnGetRewardBtnClicked();
  Settle(60);
  EXPECT_EQ(Coins(), 700) << "a second claim pays nothing";
  EXPECT_NE(DialogTop(), UIType::RecieveRewardPlane);
  EXPECT_TRUE(On(GlobalChallengeMatchDetailsPlane::instance->gameRemoved.get()));
}

}  // namespace
