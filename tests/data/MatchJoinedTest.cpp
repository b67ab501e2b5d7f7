// The matches a device has joined: kept across runs until a day after their deadline, their
// finish notification, the listeners that follow them, and a claim that forgets them with the coins.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/events/EventDispatcher.h"
#include "match/MatchCountUpdate.h"
#include "match/MatchTopPlayersUpdate.h"
#include "tests/data/MatchServiceFixture.h"

namespace {

using namespace match_test;

// Adds a notification service to the match service and sets local time two hours ahead of UTC, so
// a mix-up of the two shows in the expected times.
class MatchJoinedTest : public MatchServiceTest {
 protected:
  void SetUp() override {
    MatchServiceTest::SetUp();
    engine::Clock::SetUtcOffsetMinutes(120);
    notify::NotificationService::Options o;
    o.folder = engine::Application::persistentDataPath();
    o.desktop = false;
    notifications = std::make_unique<notify::NotificationService>(o);
    notifications->Initialize({{MatchManager::ChannelId, "Default Game Channel", "Generic notifications"}});
    // The service gets a plain pointer while the fixture keeps ownership, so the pointer has to be
    // cleared before the notifications go.
    service->notificationsManager = notifications.get();
  }
  void TearDown() override {
    service->notificationsManager = nullptr;
    engine::Clock::UseSystemZone();
    MatchServiceTest::TearDown();
  }
  /// A new run of the service over the stored settings.
  void Restart() {
    // The object is fetched first because the service pointer is dead after the destroy. Just the
    // component is replaced; its object lives on and carries the new one.
    auto* object = service->gameObject();
    engine::DestroyImmediate(service);
    service = object->AddComponent<MatchManager>();
    // The new component does not inherit the pointer, and without it the rest of the test would
    // have no notifications.
    service->notificationsManager = notifications.get();
    harness->Step();
  }
  std::unique_ptr<notify::NotificationService> notifications;
};

// Counts from the engine's clock, so a negative number gives a deadline in the past.
std::string Deadline(double minutesFromNow) {
  return match::FormatDeadline(engine::Clock::UtcNow().AddMinutes(minutesFromNow));
}

TEST_F(MatchJoinedTest, TheStoredListKeepsMatchesUntilADayAfterTheirDeadline) {
  struct Case {
    const char* what;
    std::string stored;
    std::vector<std::string> kept;
    // True when loading must change the stored text. The case with nothing dropped has extra
    // spaces in its JSON, which writing the list again would remove, so equal text proves that
    // nothing was written. Unreadable JSON gives an empty list and is left as it was.
    bool rewritten;
  } cases[] = {
      {"1439 minutes after is kept, 1441 dropped",
       R"({"20260303120100-a":")" + Deadline(-1439) + R"(","20260303115900-b":")" + Deadline(-1441) + R"("})",
       {"20260303120100-a"}, true},
      {"nothing dropped: not written", R"({ "20260305120000-a" : ")" + Deadline(1440) + R"(" })",
       {"20260305120000-a"}, false},
      {"ids outside the grammar and unreadable deadlines are dropped",
       R"({"../Users":")" + Deadline(60) + R"(","20260305120000-c":"soon","20260305120000-d":")" + Deadline(60) + R"("})",
       {"20260305120000-d"}, true},
      {"not JSON", "{oops", {}, false},
  };
  for (const Case& c : cases) {
    // Stored before the restart, because a new service reads the list as it starts. The one-minute
    // margins around the 1440 minutes of a day leave room for the frame that passes meanwhile.
    engine::Prefs::SetString(MatchManager::JoinedMatchesKey, c.stored);
    Restart();
    EXPECT_EQ(service->GetJoinedMatches(), c.kept) << c.what;
    EXPECT_EQ(engine::Prefs::GetString(MatchManager::JoinedMatchesKey) != c.stored, c.rewritten) << c.what;
  }
}

TEST_F(MatchJoinedTest, RememberingQueuesOneFinishNotificationAMinuteAfterTheDeadline) {
  // Made at 12:00 UTC for a day: the notice comes at 12:01 UTC the next day, 14:01 on this clock.
  engine::Clock::Set(*match::ParseDeadline("2026/03/04 12:00:00"));
  service->AddMatch("20260305120000-" + Me(), Deadline(1440));
  // A repeat of the same id must add neither a second entry nor a second notification.
  service->AddMatch("20260305120000-" + Me(), Deadline(1440));
  auto pending = notifications->pending();
  ASSERT_EQ(pending.size(), 1u);
  const notify::Notification& n = pending[0].notification;
  EXPECT_EQ(n.deliveryTime.Ticks(), engine::DateTime(2026, 3, 5, 14, 1, 0).Ticks());
  EXPECT_EQ(n.title, "Match Finished");
  EXPECT_EQ(n.body, "Please Check The Match Result And Get Your Reward If Any!");
  EXPECT_EQ(n.group, "game_channel0");
  EXPECT_FALSE(n.badgeNumber);
  EXPECT_FALSE(pending[0].reschedule);
  EXPECT_EQ(service->GetJoinedMatches().size(), 1u);

  std::string stored = engine::Prefs::GetString(MatchManager::JoinedMatchesKey);
  service->RemoveMatch("20260305120000-other");
  EXPECT_EQ(engine::Prefs::GetString(MatchManager::JoinedMatchesKey), stored) << "an unknown id writes nothing";
  // Removing the last match stores an empty object and does not delete the key.
  service->RemoveMatch("20260305120000-" + Me());
  EXPECT_EQ(engine::Prefs::GetString(MatchManager::JoinedMatchesKey), "{}");
}

TEST_F(MatchJoinedTest, FinishTimesOfPastAndFarDeadlines) {
  // Read once for all cases. No frame runs in this test, so the deadlines and expected times start
  // from the same instant.
  engine::DateTime now = engine::Clock::Now();
  struct Case {
    const char* what;
    engine::DateTime deadlineUtc;
    // In local time, while the deadline is in UTC. The time is the deadline in whole seconds plus
    // 60, at most 30 days and 60 seconds ahead. A deadline an hour ago gives 3540 seconds in the
    // past and is not moved up to now; 10.7 seconds ahead gives 10 + 60 = 70.
    engine::DateTime expected;
  } cases[] = {
      {"an hour ago", engine::Clock::UtcNow().AddHours(-1), now.AddSeconds(-3600 + 60)},
      {"a fraction of a second is dropped", engine::Clock::UtcNow().AddSeconds(10.7), now.AddSeconds(70)},
      {"a far deadline waits 30 days", engine::DateTime(9999, 12, 31, 0, 0, 0), now.AddDays(30).AddSeconds(60)},
  };
  for (const Case& c : cases) EXPECT_EQ(MatchManager::FinishNotificationTime(c.deadlineUtc), c.expected) << c.what;
}

TEST_F(MatchJoinedTest, CreatingAndJoiningRememberAndAClaimForgetsWithTheCoins) {
  std::shared_ptr<MatchSummary> made;
  service->CreateChallengeMatch("level-7", 1200, 1440, -1, 12.5, [&](std::shared_ptr<MatchSummary> s) { made = s; });
  ASSERT_TRUE(StepUntil([&] { return made != nullptr; }));
  const std::string joinedId = "20260305120000-peer";
  // Seeded with the other player alone, so this device's entry has to come from the join.
  Seed(joinedId, 500, {{"peer", Entry(10.0, 500)}});
  auto s = Load(joinedId);
  bool joined = false;
  service->JoinChallengeMatch(s, [&](bool ok, std::shared_ptr<PlayerData>) { joined = ok; });
  ASSERT_TRUE(StepUntil([&] { return joined; }));
  // The list keeps the order in which the matches were remembered: first the created one, then the
  // joined one.
  EXPECT_EQ(service->GetJoinedMatches(), (std::vector<std::string>{made->MatchId, joinedId}));
  EXPECT_EQ(notifications->pending().size(), 2u);

  // The joined match ends; its claim pays and forgets it in the same frame.
  const std::string endedId = "20260304110000-peer";
  Seed(endedId, 500, {{"peer", Entry(10.0, 500)}, {Me(), Entry(20.0, 500)}}, "2026/03/04 11:00:00");
  service->AddMatch(endedId, "2026/03/04 11:00:00");
  // Read after the creating and joining, so the difference below belongs to the claim alone.
  int coins = GamePlayData::Instance().GetCurrentCoinNum();
  bool answered = false;
  // The checks run inside the answer itself. Coins, joined list and claim record must agree at
  // that moment, not some frames later. Two stakes of 500 make 1000, and this device leads 20 to
  // 10 and receives 700.
  service->ClaimMatchReward(endedId, [&](bool paid, int, MatchManager::ClaimRefusal) {
    answered = true;
    EXPECT_TRUE(paid);
    EXPECT_EQ(GamePlayData::Instance().GetCurrentCoinNum(), coins + 700);
    EXPECT_FALSE(service->IsJoined(endedId));
    EXPECT_EQ(engine::Prefs::GetString(MatchManager::JoinedMatchesKey).find(endedId), std::string::npos);
    EXPECT_TRUE(MatchManager::IsClaimed(endedId));
  });
  ASSERT_TRUE(StepUntil([&] { return answered; }));
}

TEST_F(MatchJoinedTest, ListenersFollowCachedMatchesOnly) {
  auto& bus = EventDispatcher::GetInstance().GetEventManagerInstance();
  // The totals start at -1, a value that no write below produces, so it stands for no event yet.
  int topEvents = 0, lastPlayers = -1, lastPot = -1;
  // Kept as named objects because the same ones are needed to unregister at the end.
  Listener<MatchTopPlayersUpdate> onTop(this, [&](const MatchTopPlayersUpdate&) { ++topEvents; });
  Listener<MatchTotalPlayerUpdate> onPlayers(this, [&](const MatchTotalPlayerUpdate& u) { lastPlayers = u.TotalPlayer; });
  Listener<MatchTotalBetUpdate> onPot(this, [&](const MatchTotalBetUpdate& u) { lastPot = u.TotalBet; });
  bus.AddEventListener("ON_MATCH_TOP_PLAYERS_UPDATED", onTop);
  bus.AddEventListener("ON_MATCH_TOTAL_PLAYER_UPDATED", onPlayers);
  bus.AddEventListener("ON_MATCH_TOTAL_BET_UPDATED", onPot);

  // 20 players and this device.
  const std::string id = "20260305120000-peer";
  Variant::Map entries;
  // Players p100 to p119 score 10 to 29. This device's 5 is below them all, so it falls outside
  // the best 20 of the 21 entries.
  for (int i = 0; i < 20; ++i) entries["p" + std::to_string(100 + i)] = Entry(double(10 + i), 500);
  entries[Me()] = Entry(5.0, 500);
  Seed(id, 500, entries);
  std::shared_ptr<MatchSummary> s;
  service->GetMatchSummaryData(id, true, [&](std::shared_ptr<MatchSummary> got) { s = got; });
  ASSERT_TRUE(StepUntil([&] { return s != nullptr; }));
  ASSERT_TRUE(s->CurrPlayerData) << "the own entry outside the best 20 is read on its own";
  EXPECT_EQ(s->TopPlayersData.size(), 20u);
  // Asking for a match that is not cached yet also starts its top-player listener. The listeners
  // for the totals are added separately on the next line.
  EXPECT_EQ(service->DRMatchTopPlayers.count(id), 1u);
  service->AddMatchSummaryListner(id);
  // Lets the values already in the cloud arrive, then clears the count so that it covers later
  // changes alone.
  harness->Step(5);
  topEvents = 0;

  // A newcomer above the weakest: added, and the weakest drops out of the last 20.
  Write("MatchData/" + id + "/newcomer", Entry(99.0, 500));
  // The summary from the first answer is the shared one that the listeners update, so its content
  // changes here without another read. A score of 99 enters and p100, with 10, leaves, which makes
  // at least two events.
  ASSERT_TRUE(StepUntil([&] { return s->TopPlayersData.count("newcomer") && !s->TopPlayersData.count("p100"); }));
  EXPECT_GE(topEvents, 2);
  Write("ChallengeMatch/" + id + "/TotalPlayer", Variant(22));
  Write("ChallengeMatch/" + id + "/TotalBet", Variant(11000));
  ASSERT_TRUE(StepUntil([&] { return lastPlayers == 22 && lastPot == 11000; }));
  EXPECT_EQ(s->TotalPlayer, 22);
  EXPECT_EQ(s->TotalBet, 11000);

  // A match that is not cached raises nothing.
  const std::string other = "20260305120000-other";
  // Listening is asked for, but without a cached summary there is nothing to update and no event
  // may reach the bus.
  service->AddMatchTopPlayerListner(other);
  service->AddMatchSummaryListner(other);
  lastPlayers = -1;
  topEvents = 0;
  Write("MatchData/" + other + "/p1", Entry(1.0, 500));
  Write("ChallengeMatch/" + other + "/TotalPlayer", Variant(1));
  harness->Step(10);
  EXPECT_EQ(topEvents, 0);
  EXPECT_EQ(lastPlayers, -1);

  // A cached summary is given at once: no read, no new listener.
  service->RemoveMatchTopPlayerListner(id);
  service->GetMatchSummaryData(id, true, nullptr);
  EXPECT_EQ(service->DRMatchTopPlayers.count(id), 0u);

  // Signing out drops every listener; signing in again follows the joined matches.
  service->AddMatch(id, s->Deadline);
  PersonaLoomManager::Instance()->ReportLogOut();
  EXPECT_TRUE(service->DRMatchTopPlayers.empty());
  EXPECT_TRUE(service->DRMatchTotalPlayer.empty());
  PersonaLoomManager::Instance()->ReportLogin(Profile{Me(), "Player1234", "", "US"});
  EXPECT_EQ(service->DRMatchTopPlayers.count(id), 0u) << "cached: the sign-in gives the summary without a listener";

  // The callbacks refer to local variables of this test, and the bus outlives them.
  bus.RemoveEventListener("ON_MATCH_TOP_PLAYERS_UPDATED", onTop);
  bus.RemoveEventListener("ON_MATCH_TOTAL_PLAYER_UPDATED", onPlayers);
  bus.RemoveEventListener("ON_MATCH_TOTAL_BET_UPDATED", onPot);
}

TEST_F(MatchJoinedTest, TheGlobalListHoldsOpenChallengesOnly) {
  // A finished match placed in the cache beforehand must be gone after the fetch, which leaves one
  // entry.
  service->GlobalMatchListCache["20260301000000-global-old"] = GlobalMatch("20260301000000-global-old", "2026/03/01 00:00:00");
  Write("GlobalChallengeList", Variant::FromMap({{"20260301000000-global-old", "2026/03/01 00:00:00"},
                                                 {"20260306000000-global-1", "2026/03/06 00:00:00"},
                                                 {"20260306000000-global-2", "never"}}));
  // Stays empty if the answer carries no list, and then the wait below fails.
  std::optional<std::vector<GlobalMatch>> list;
  service->GetGlobalChallengeMatchList([&](std::optional<std::vector<GlobalMatch>> l) { list = std::move(l); });
  ASSERT_TRUE(StepUntil([&] { return list.has_value(); }));
  ASSERT_EQ(list->size(), 1u);
  EXPECT_EQ((*list)[0].MatchId, "20260306000000-global-1");
  EXPECT_EQ(service->GlobalMatchListCache.size(), 1u);

  int updates = 0;
  auto& bus = EventDispatcher::GetInstance().GetEventManagerInstance();
  Listener<> onList(this, [&] { ++updates; });
  bus.AddEventListener("ON_GLOBAL_MATCH_LIST_UPDATED", onList);
  // The count is not cleared after the first frames, so the entries already in the cloud must
  // raise no event when the listener first receives them.
  service->AddGlobalMatchListListner();
  harness->Step(5);
  Write("GlobalChallengeList/20260307000000-global-3", Variant("2026/03/07 00:00:00"));
  Write("GlobalChallengeList/20260302000000-global-4", Variant("2026/03/02 00:00:00"));
  // Writing an empty value removes the entry from the cloud.
  Write("GlobalChallengeList/20260306000000-global-1", Variant());
  harness->Step(5);
  EXPECT_EQ(updates, 2) << "one open match added, one removed; the past one raises nothing";
  EXPECT_EQ(service->GlobalMatchListCache.count("20260307000000-global-3"), 1u);
  // One cached match, plus the added one, minus the removed one. The match of 2 March is past and
  // does not enter.
  EXPECT_EQ(service->GlobalMatchListCache.size(), 1u);
  bus.RemoveEventListener("ON_GLOBAL_MATCH_LIST_UPDATED", onList);
}

TEST_F(MatchJoinedTest, TheStakeNeedsTheCoinsAndAKnownLevel) {
  GamePlayData& data = GamePlayData::Instance();
  // An empty level record is enough, since the check needs the level to exist and not what it
  // holds.
  data.level2LevelInfo[7] = LocalGameLevelInfo{};
  // Adds the difference, so the balance is exactly 1000 whatever the start amount was.
  data.AddCoinNum(1000 - data.GetCurrentCoinNum());
  // A stake equal to the balance passes and one coin more fails, as does a stake of 0. The name
  // must be one word, a dash and a known level number, so a trailing letter or a second dash is
  // refused. A global match, known by its id, needs no level in its name.
  struct Case {
    const char* name;
    const char* id;
    int bet;
    bool ok;
  } cases[] = {
      {"level-7", "20260305120000-a", 1000, true},     {"level-7", "20260305120000-a", 1001, false},
      {"level-8", "20260305120000-a", 500, false},     {"level-7x", "20260305120000-a", 500, false},
      {"a-b-7", "20260305120000-a", 500, false},       {"Weekly", "20260305120000-global-1", 500, true},
      {"level-7", "20260305120000-a", 0, false},
  };
  for (const Case& c : cases) {
    MatchSummary s;
    s.MatchId = c.id;
    s.MatchName = c.name;
    s.Bet = c.bet;
    EXPECT_EQ(MatchManager::CanPayStake(s), c.ok) << c.name << " " << c.bet;
  }
}

}  // namespace
