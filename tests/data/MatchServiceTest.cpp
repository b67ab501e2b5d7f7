// The match service against the cloud store: summaries read from peers' values, creation that
// never resets a match, joins that keep the pot equal to the bets, and claims that pay once.
#include <gtest/gtest.h>

#include <set>

#include "tests/data/MatchServiceFixture.h"

namespace {

using namespace match_test;

// Peers write their own entries, so a score may be any value. Text that holds a finite number
// counts, while "nan" and "inf" become 0; otherwise they would upset the ranking that decides the
// reward.
TEST_F(MatchServiceTest, PeerValuesAreReadSafely) {
  const std::string id = "20260305120000-peer";
  Seed(id, 500, {{"p1", Entry("nan", 500)}, {"p2", Entry("inf", 500)}, {"p3", Entry("42.5", 500)},
                 {Me(), Entry(30.0, 1000)}});
  auto s = Load(id);
  ASSERT_NE(s, nullptr);
  // An unreadable score costs a player the points, not the place in the match: all four entries
  // stay.
  EXPECT_EQ(s->TopPlayersData.size(), 4u);
  EXPECT_EQ(s->TopPlayersData["p1"]->Score, 0.0);
  EXPECT_EQ(s->TopPlayersData["p2"]->Score, 0.0);
  EXPECT_EQ(s->TopPlayersData["p3"]->Score, 42.5);
  ASSERT_NE(s->CurrPlayerData, nullptr);
  EXPECT_EQ(s->CurrPlayerData->Bet, 1000);
  // Ranked behind the real 42.5 and ahead of the unreadable ones: second of three paid places.
  EXPECT_EQ(MatchManager::CalculateMatchReward(s.get()), int(float(2500) * 0.3f));

  // Illegal records and ids give none.
  Write("ChallengeMatch/20260305120001-peer",
        Variant::FromMap({{"MatchName", "level-7"}, {"MatchBet", 500}, {"Deadline", "soon"}, {"MaxPlayers", -1},
                          {"TotalPlayer", 1}, {"TotalBet", 500}}));
  // The deadline "soon" is not a date, and that alone makes the whole record unreadable.
  EXPECT_EQ(Load("20260305120001-peer"), nullptr);
  Write("ChallengeMatch/20260305120002-peer",
        Variant::FromMap({{"MatchName", "level-7"}, {"MatchBet", "5x"}, {"Deadline", "2026/03/05 12:00:00"},
                          {"MaxPlayers", -1}, {"TotalPlayer", 1}, {"TotalBet", 500}}));
  // "5x" begins with a digit but is not a number as a whole, so the bet is refused rather than
  // read as 5.
  EXPECT_EQ(Load("20260305120002-peer"), nullptr);
  // An id becomes part of a cloud path, so one that holds path steps must give null.
  EXPECT_EQ(Load("../ChallengeMatch"), nullptr);
  // Only the first match is kept in the service's data; the three refused loads leave nothing
  // behind.
  EXPECT_EQ(service->MATCH_SUMMARY_DATA().size(), 1u);
}

// The clock stands still and both calls are made before any step, so both creations see the same
// second and the same device. An id made of those two alone would be the same twice, and the
// second creation would overwrite the first.
TEST_F(MatchServiceTest, TwoCreationsInOneSecondMakeTwoMatches) {
  std::vector<std::shared_ptr<MatchSummary>> made;
  for (int i = 0; i < 2; ++i)
    service->CreateChallengeMatch("level-7", 1200, 1440, -1, 12.5, [&](std::shared_ptr<MatchSummary> s) {
      made.push_back(std::move(s));
    });
  ASSERT_TRUE(StepUntil([&] { return made.size() == 2; }));
  ASSERT_TRUE(made[0] && made[1]);
  EXPECT_NE(made[0]->MatchId, made[1]->MatchId);
  // Each match must hold its own single player and its own 1200. One shared record would show up
  // here as a pot of 2400 or a count of 2.
  for (const auto& s : made) {
    EXPECT_TRUE(match::IsMatchId(s->MatchId));
    EXPECT_EQ(Read("ChallengeMatch/" + s->MatchId + "/TotalBet").int64Value(), 1200);
    EXPECT_EQ(Read("ChallengeMatch/" + s->MatchId + "/TotalPlayer").int64Value(), 1);
    EXPECT_EQ(Read("MatchData/" + s->MatchId + "/" + Me() + "/Bet").int64Value(), 1200);
  }
  // The id is the deadline's stamp, a dash and the device id: 12:00 on 4 March plus 1440 minutes
  // is 12:00 on 5 March, hence 20260305120000. The first match made keeps this plain form.
  EXPECT_EQ(made[0]->MatchId, "20260305120000-" + Me());
  EXPECT_EQ(made[0]->Deadline, "2026/03/05 12:00:00");
}

// The totals must move by increments on the server. The summary in hand goes stale as soon as
// another device joins, so totals computed from it and written back would wipe out the other join.
TEST_F(MatchServiceTest, JoinsRacingKeepThePotTheSumOfBets) {
  const std::string id = "20260305120000-peer";
  Seed(id, 500, {{"peer", Entry(10.0, 500)}});
  // Taken while the match has one player and a pot of 500; the join below still works from this
  // copy.
  auto s = Load(id);
  ASSERT_TRUE(s);
  // Another device joins between this device's read and its join.
  auto other = Ref("").UpdateChildrenAsync({{"MatchData/" + id + "/third", Entry(0.0, 500)},
                                            {"ChallengeMatch/" + id + "/TotalPlayer", cloud::ServerValue::Increment(int64_t(1))},
                                            {"ChallengeMatch/" + id + "/TotalBet", cloud::ServerValue::Increment(int64_t(500))}});
  int joins = 0;
  auto join = [&] {
    service->JoinChallengeMatch(s, [&](bool ok, std::shared_ptr<PlayerData> p) {
      EXPECT_TRUE(ok);
      EXPECT_TRUE(p);
      ++joins;
    });
  };
  join();
  // The two writes may finish in either order, so the wait covers both.
  ASSERT_TRUE(StepUntil([&] { return joins == 1 && other->isDone(); }));
  join();  // a retry pays again
  ASSERT_TRUE(StepUntil([&] { return joins == 2; }));
  // The players are peer, third and this device. The second join by this device adds to its bet,
  // 500 + 500 = 1000, but not to the player count.
  EXPECT_EQ(Read("ChallengeMatch/" + id + "/TotalPlayer").int64Value(), 3);
  EXPECT_EQ(Read("MatchData/" + id + "/" + Me() + "/Bet").int64Value(), 1000);
  // The sum is taken from the entries themselves and compared with the stored pot, then with 500 +
  // 500 + 1000 = 2000, so two totals that are wrong in the same way are caught too.
  int64_t sum = 0;
  Variant entries = Read("MatchData/" + id);
  for (auto& [k, e] : entries.map()) sum += e.map().at("Bet").int64Value();
  EXPECT_EQ(Read("ChallengeMatch/" + id + "/TotalBet").int64Value(), sum);
  EXPECT_EQ(sum, 2000);

  // Full or past: no write at all.
  auto full = std::make_shared<MatchSummary>(*s);
  // This device has joined by now, and a player already in the match may pay again. Dropping the
  // entry from the copy makes it a newcomer's view, for which 3 of 3 places means full.
  full->CurrPlayerData.reset();
  full->MaxPlayers = 3;
  full->TotalPlayer = 3;
  auto past = std::make_shared<MatchSummary>(*s);
  // One hour before the fixture's clock. The player limit stays at -1 here, so the deadline alone
  // can cause the refusal.
  past->Deadline = "2026/03/04 11:00:00";
  for (auto& bad : {full, past}) {
    bool answered = false;
    service->JoinChallengeMatch(bad, [&](bool ok, std::shared_ptr<PlayerData>) {
      EXPECT_FALSE(ok);
      answered = true;
    });
    // No step runs between the call and this check, so a refusal must be answered inside the call.
    EXPECT_TRUE(answered);
  }
  EXPECT_EQ(Read("ChallengeMatch/" + id + "/TotalBet").int64Value(), 2000);
}

// The pot is 1000 and this device's 20 beats the peer's 10, so first place takes 700. All claims
// for the match together must add exactly that to the coins, however they overlap.
TEST_F(MatchServiceTest, AFinishedMatchIsPaidOnce) {
  const std::string id = "20260304110000-peer";
  Seed(id, 500, {{"peer", Entry(10.0, 500)}, {Me(), Entry(20.0, 500)}}, "2026/03/04 11:00:00");
  int coins = GamePlayData::Instance().GetCurrentCoinNum();
  // Answers and coins are counted apart: each press must be answered, but just one of them may
  // carry coins.
  int answers = 0, paid = 0;
  // Two presses while the summary is still being read, then one after.
  for (int i = 0; i < 2; ++i)
    service->ClaimMatchReward(id, [&](bool p, int c, MatchManager::ClaimRefusal) {
      ++answers;
      paid += p ? c : 0;
    });
  ASSERT_TRUE(StepUntil([&] { return answers == 2; }));
  service->ClaimMatchReward(id, [&](bool p, int c, MatchManager::ClaimRefusal) {
    ++answers;
    paid += p ? c : 0;
  });
  // The third press is answered without a step, as the match is already marked as claimed on the
  // device.
  EXPECT_EQ(answers, 3);
  EXPECT_EQ(paid, 700);
  EXPECT_EQ(GamePlayData::Instance().GetCurrentCoinNum(), coins + 700);
  EXPECT_TRUE(MatchManager::IsClaimed(id));
  // The marker in the cloud holds the amount paid, not just a flag.
  EXPECT_EQ(Read("MatchClaims/" + id + "/" + Me()).int64Value(), 700);

  // A reinstall forgets the ledger; the cloud marker still stops a second payment.
  engine::Prefs::DeleteKey(MatchManager::ClaimedMatchesKey);
  // With the local record gone the claim has to ask the cloud, so the answer needs steps to
  // arrive.
  bool done = false;
  service->ClaimMatchReward(id, [&](bool p, int, MatchManager::ClaimRefusal) {
    EXPECT_FALSE(p);
    done = true;
  });
  ASSERT_TRUE(StepUntil([&] { return done; }));
  EXPECT_EQ(GamePlayData::Instance().GetCurrentCoinNum(), coins + 700);
  bool error = false;
  // For a match already paid, the reward query must report an error, and do so before it returns.
  service->GetMatchReward(id, [&](bool e, bool, int, std::string) { error = e; });
  EXPECT_TRUE(error);
}

// A claim always ends, once: refused with the reason the caller sees, or paid. A refusal frees the
// match, so the claim that can be paid later is heard.
TEST_F(MatchServiceTest, AClaimAlwaysEndsAndSaysWhyItPaidNothing) {
  using Why = MatchManager::ClaimRefusal;
  const std::string running = "20260305120000-peer";
  Seed(running, 500, {{"peer", Entry(10.0, 500)}, {Me(), Entry(20.0, 500)}});
  // The deadline has passed but the only entry is the peer's, so this device has nothing to claim.
  Seed("20260304110000-peer", 500, {{"peer", Entry(10.0, 500)}}, "2026/03/04 11:00:00");
  // The counter exposes a second answer, which a plain flag would hide. The defaults differ from a
  // paid result, so an answer that never came cannot pass for one.
  struct Answer {
    int calls = 0;
    bool paid = false;
    int coins = 0;
    Why why = Why::None;
  };
  auto claim = [&](const std::string& id) {
    // The callback shares ownership of the answer, since it may run long after this helper has
    // returned.
    auto a = std::make_shared<Answer>();
    service->ClaimMatchReward(id, [a](bool p, int c, Why w) {
      ++a->calls;
      a->paid = p;
      a->coins = c;
      a->why = w;
    });
    return a;
  };
  struct Case {
    const char* what;
    std::string id;
    Why why;
  } cases[] = {
      {"a day before the deadline", running, Why::Running},
      {"ended without this device", "20260304110000-peer", Why::NotJoined},
      {"no such match", "20260304110000-nobody", Why::Unreadable},
      {"an id outside the grammar", "../MatchClaims", Why::BadId},
  };
  const int coins = GamePlayData::Instance().GetCurrentCoinNum();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto a = claim(c.id);
    ASSERT_TRUE(StepUntil([&] { return a->calls > 0; }));
    // Three more steps give a wrongly repeated answer time to arrive before the count is checked.
    harness->Step(3);
    EXPECT_EQ(a->calls, 1);
    EXPECT_FALSE(a->paid);
    EXPECT_EQ(a->why, c.why);
    EXPECT_FALSE(MatchManager::IsClaimed(c.id));
  }
  // No refused claim may stay listed as in progress, or the next start would take it up again. The
  // default covers the case where the key was never written.
  EXPECT_EQ(engine::Prefs::GetString(MatchManager::ClaimsInProgressKey, "{}"), "{}");

  // The running match ends; the same id is now paid, while a second press waits for nothing.
  engine::Clock::Set(*match::ParseDeadline("2026/03/05 12:00:01"));
  // The clock is now one second past the deadline. Both presses come before any step, so the
  // second meets the first still under way and is refused at once instead of being queued.
  auto first = claim(running), second = claim(running);
  EXPECT_EQ(second->calls, 1);
  EXPECT_EQ(second->why, Why::InProgress);
  ASSERT_TRUE(StepUntil([&] { return first->calls > 0; }));
  EXPECT_TRUE(first->paid);
  EXPECT_EQ(first->coins, 700);
  EXPECT_EQ(first->why, Why::None);
  // The reason is read straight after the call, so a paid match must be refused without waiting
  // for the cloud.
  EXPECT_EQ(claim(running)->why, Why::Claimed);
  EXPECT_EQ(GamePlayData::Instance().GetCurrentCoinNum(), coins + 700);

  // This comes last because the login is gone afterwards. The id used here gave NotJoined above,
  // so SignedOut shows that the login is checked before the match.
  PersonaLoomManager::Instance()->ReportLogOut();
  EXPECT_EQ(claim("20260304110000-peer")->why, Why::SignedOut);
}

// A run stopped inside a claim: the claim in progress was on the disk before the cloud was asked,
// so the next run pays it once whether or not the marker had been made.
TEST_F(MatchServiceTest, AClaimCutShortIsPaidOnceByTheNextRun) {
  // With the marker made, the earlier run reached the cloud but did not hand out the coins;
  // without it, the run stopped before the cloud write. Both must end the same way.
  for (bool markerMade : {true, false}) {
    SCOPED_TRACE(markerMade);
    // Each pass needs an id of its own, as the first pass leaves its match marked as claimed.
    const std::string id = markerMade ? "20260304110000-peer" : "20260304110001-peer";
    Seed(id, 500, {{"peer", Entry(10.0, 500)}, {Me(), Entry(20.0, 500)}}, "2026/03/04 11:00:00");
    if (markerMade) Write("MatchClaims/" + id + "/" + Me(), Variant(700));
    // Builds the stored form of a claim in progress, a JSON object from match id to coins, for
    // example {"20260304110000-peer": 700}.
    engine::Prefs::SetString(MatchManager::ClaimsInProgressKey, R"({")" + id + R"(": 700})");
    int coins = GamePlayData::Instance().GetCurrentCoinNum();
    service->ResumeClaims();
    ASSERT_TRUE(StepUntil([&] { return MatchManager::IsClaimed(id); }));
    EXPECT_EQ(GamePlayData::Instance().GetCurrentCoinNum(), coins + 700);
    // The finished claim must leave the list, or every later start would resume it.
    EXPECT_EQ(engine::Prefs::GetString(MatchManager::ClaimsInProgressKey), "{}");
    EXPECT_EQ(Read("MatchClaims/" + id + "/" + Me()).int64Value(), 700);
    // A claim may be made without a callback. The steps that follow give a second payment the
    // chance to show.
    service->ClaimMatchReward(id, nullptr);
    harness->Step(5);
    EXPECT_EQ(GamePlayData::Instance().GetCurrentCoinNum(), coins + 700);
  }
}

// ---- the opponent pool ----

class MatchPoolTest : public MatchServiceTest {
 protected:
  // The base runs first because it creates the service. The 3 in the config is the pool size that
  // the cases below count their records against.
  void SetUp() override {
    MatchServiceTest::SetUp();
    service->GlobalMatchConfigList = {{"Match_Bet_500", "Match_Bet_500", 3, 500, 1440, 2}};
    GamePlayData::Instance().currentClassicLevelInfo.AIRoundNumProbability.clear();  // every drawn ring is 8
  }
  // Answered with null data means that no opponent was given, which differs from no answer at all.
  // The key is empty for a made-up player.
  struct Drawn {
    bool answered = false;
    std::string key;
    std::shared_ptr<RoundBasePlayerData> data;
    bool commit = false;
  };
  Drawn Draw(const std::string& pool = "Match_Bet_500") {
    Drawn d;
    service->StartRandomAsyncRoundBaseMatch(pool, 3, [&](std::string k, std::shared_ptr<RoundBasePlayerData> p, bool c) {
      d = {true, std::move(k), std::move(p), c};
    });
    EXPECT_TRUE(StepUntil([&] { return d.answered; }));
    return d;
  }
  // Builds the JSON text a pool record is stored as. The rings are passed as text so that a case
  // can hold values outside the range; the name is not escaped, so it must not contain quotes.
  static std::string Record(const std::string& name, const std::string& rings) {
    return R"({"DisplayName":")" + name + R"(","AvatarUrl":"https://a.example/1.png","Score":)" + rings + R"(,"Bet":500})";
  }
};

TEST_F(MatchPoolTest, TheOldestOtherRecordIsDrawnElseAPlayerIsMadeUp) {
  // Pool keys are a time stamp, an underscore and the device id, so sorting by key puts the oldest
  // record first and the tail tells whose it is.
  const std::string mine = "_" + Me();
  struct Case {
    const char* what;
    Variant::Map pool;
    std::string key;                 // drawn key; empty for a made-up player
    std::vector<int> rings;          // of a drawn record
    // Tells whether the player's own result should be recorded afterwards. Three own records fill
    // the size of 3, so commit is false; with one there is still room.
    bool commit;
  } cases[] = {
      {"empty pool", {}, "", {}, true},
      {"own records only, below the size", {{"20260101000000" + mine, Record("Me", "[9,9,9]")}}, "", {}, true},
      {"own records only, at the size",
       {{"20260101000000" + mine, Record("Me", "[9,9,9]")},
        {"20260101000001" + mine, Record("Me", "[9,9,9]")},
        {"20260101000002" + mine, Record("Me", "[9,9,9]")}},
       "", {}, false},
      {"keys without a device part and broken values are passed over",
       {{"20260101000000", Record("NoDevice", "[1,1,1]")},
        {"20260101000001_peerA", Variant("not json")},
        {"20260101000002_peerB", Record("Ana", "[10,7,11]")},
        {"20260101000003_peerC", Record("Bo", "[2,2,2]")}},
       "20260101000002_peerB", {10, 7, 11}, true},
      {"a peer's rings are held to 0..11 and to the rounds played",
       {{"20260101000000_peerA", Record("Cy", "[40,-3,5,9,9]")}}, "20260101000000_peerA", {11, 0, 5}, true},
  };
  // Writing the pool node replaces it whole, so no record is left over from the case before. In
  // the last case [40,-3,5,9,9] is cut to three rounds and then held to 0..11, which gives 11, 0,
  // 5.
  for (const Case& c : cases) {
    Write("Match_Bet_500", Variant(c.pool));
    Drawn d = Draw();
    EXPECT_EQ(d.key, c.key) << c.what;
    EXPECT_EQ(d.commit, c.commit) << c.what;
    ASSERT_TRUE(d.data) << c.what;
    if (c.key.empty()) {
      EXPECT_EQ(d.data->Score, (std::vector<int>{8, 8, 8})) << c.what << ": rings of the level's weights";
      EXPECT_EQ(d.data->Bet, 500) << c.what;
      EXPECT_EQ(d.data->DisplayName.rfind("Player", 0), 0u) << c.what;
    } else {
      EXPECT_EQ(d.data->Score, c.rings) << c.what;
    }
  }
}

TEST_F(MatchPoolTest, NoOpponentWhenSignedOutOrUnknownAndNoRecordAfterAFailedRead) {
  // This pool is not in the config list, so there is no bet or size to make up a player from.
  Drawn unknown = Draw("Match_Bet_7");
  EXPECT_FALSE(unknown.data);
  EXPECT_FALSE(unknown.commit);

  cloud::Database::DefaultInstance()->faults().Set(cloud::DatabaseOperation::Get, cloud::Fault::Fail("offline", 1));
  Drawn failed = Draw();
  // The player still gets an opponent when the read fails, but what the pool holds is unknown, so
  // nothing may be recorded against it.
  ASSERT_TRUE(failed.data);
  EXPECT_TRUE(failed.key.empty());
  EXPECT_FALSE(failed.commit);

  PersonaLoomManager::Instance()->ReportLogOut();
  Drawn out = Draw();
  EXPECT_FALSE(out.data);
  // Starts as true, so that false proves the callback ran, and ran inside the call.
  bool committed = true;
  service->CommitRandomAsyncRoundBaseMatchScore("Match_Bet_500", "", std::make_shared<RoundBasePlayerData>(),
                                                [&](bool ok) { committed = ok; });
  EXPECT_FALSE(committed);
}

// The commit takes out the record that was played and adds the player's own, so the pool keeps its
// size and the same record is not drawn again.
TEST_F(MatchPoolTest, ADuelAgainstARecordReplacesItWithThePlayersOwn) {
  Write("Match_Bet_500", Variant::FromMap({{"20260101000000_peerA", Record("Ana", "[10,7,11]")},
                                           {"20260101000001_peerB", Record("Bo", "[2,2,2]")}}));
  Drawn d = Draw();
  ASSERT_EQ(d.key, "20260101000000_peerA");
  auto own = std::make_shared<RoundBasePlayerData>();
  own->SetValue("Player1234", "https://a.example/2.png", {8, 9, 10}, 500);
  bool ok = false;
  service->CommitRandomAsyncRoundBaseMatchScore("Match_Bet_500", d.key, own, [&](bool r) { ok = r; });
  ASSERT_TRUE(StepUntil([&] { return ok; }));
  Variant pool = Read("Match_Bet_500");
  std::set<std::string> keys;
  for (auto& [k, v] : pool.map()) keys.insert(k);
  // The new key carries the fixture's clock, 12:00:00 on 4 March 2026, and this device's id.
  const std::string added = "20260304120000_" + Me();
  EXPECT_EQ(keys, (std::set<std::string>{"20260101000001_peerB", added}));
  // The text is compared exactly, field order and spacing included, since other devices read this
  // stored form.
  EXPECT_EQ(pool.map().at(added).stringValue(),
            R"({"DisplayName":"Player1234","AvatarUrl":"https://a.example/2.png","Score":[8,9,10],"Bet":500})");

  // Nothing to record: the played record still goes, and no answer comes.
  bool answered = false;
  service->CommitRandomAsyncRoundBaseMatchScore("Match_Bet_500", "20260101000001_peerB", nullptr,
                                                [&](bool) { answered = true; });
  harness->Step(5);
  EXPECT_FALSE(answered);
  // Both peers' records have been played and removed; the one left is this device's own.
  EXPECT_EQ(Read("Match_Bet_500").map().size(), 1u);
}

TEST_F(MatchPoolTest, MadeUpNamesRunFromPlayer1000ToPlayer9998) {
  GlobalMatchConfig config{"Match_Bet_500", "Match_Bet_500", 3, 500, 1440, 2};
  int low = 99999, high = 0;
  // There are 8999 possible names, so an even draw gives each about 22 hits in 200000 and the
  // chance of missing either end is tiny. Zero rounds are asked for, as only the name matters.
  for (int i = 0; i < 200000; ++i) {  // every name is all but sure to come up
    // Skips the six letters of "Player" to reach the number.
    int n = std::stoi(MatchManager::MakeUpRoundBasePlayer(config, 0)->DisplayName.substr(6));
    low = std::min(low, n);
    high = std::max(high, n);
  }
  EXPECT_EQ(low, 1000);
  EXPECT_EQ(high, 9998);
}

}  // namespace
