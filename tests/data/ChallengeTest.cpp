// The challenge and duel pieces of the data model: the opponent record that always exists, the
// own per-round scores, and the challenge score that only ever improves, locally and in the cloud.
#include <gtest/gtest.h>

#include <cmath>

#include "data/GamePlayData.h"
#include "match/ChallengeData.h"
#include "match/MatchManager.h"
#include "match/MatchPlayerInfo.h"
#include "match/NetworkMatchPlayerInfo.h"
#include "platform/cloud/Database.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Objects.h"
#include "social/PersonaLoomManager.h"
#include "tests/data/DataFixture.h"

namespace {

// Exercises the opponent record, the round scores and the challenge score kept in the GamePlayData
// singleton, which the tests read and change directly through m(). The commit tests also bring up
// the services and sign in. They put a joined challenge into the singleton with Join, commit a
// result, let frames run with Settle and then look at the stored node with ReadEntry. The local
// score changes at once while the cloud write takes time, so that order matters, above all where a
// test expects nothing to be stored.
GamePlayData& m() { return GamePlayData::Instance(); }

// Compares the whole text of an entry, so a longer line that merely contains the wanted words is
// not counted.
int CapturedCount(const std::string& line) {
  int n = 0;
  for (const auto& entry : engine::Log::Captured())
    if (entry.text == line) ++n;
  return n;
}

class DuelRecordsTest : public DataFixture {};

TEST_F(DuelRecordsTest, EnemyInfoIsMadeOnceAndKept) {
  ASSERT_EQ(m().matchNetworkPlayerInfo, nullptr);
  auto first = m().GetNetworkMatchEnemyPlayerInfo();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->isAI);
  EXPECT_EQ(first->countryCode, "UnKnown");
  EXPECT_EQ(first->weaponId, 1);
  EXPECT_EQ(first->scopeId, 1);
  EXPECT_EQ(first->bulletId, 1);
  EXPECT_EQ(m().matchNetworkPlayerInfo, first);
  // Written through the first pointer and read back through a new ask, which shows that both refer
  // to one record and not to copies.
  first->countryCode = "DE";
  EXPECT_EQ(m().GetNetworkMatchEnemyPlayerInfo()->countryCode, "DE");
  // The line is logged when a default record is made. Still one after two asks means the second
  // returned the record already held.
  EXPECT_EQ(CapturedCount("null"), 1);

  // Cleared with the rest of the match: the next ask makes a fresh default again.
  m().ClearMatchPlayerInfo();
  EXPECT_EQ(m().GetNetworkMatchEnemyPlayerInfo()->countryCode, "UnKnown");
  EXPECT_EQ(CapturedCount("null"), 2);
}

TEST_F(DuelRecordsTest, SelfScoresAppendInRoundOrder) {
  m().SetSelfMatchPlayerInfo(std::make_shared<MatchPlayerInfo>());
  // The round without points is appended too, so the position in the list stays the round's
  // number.
  for (int points : {7, 10, 0}) m().AddSelfScore(points);
  EXPECT_EQ(m().GetSelfMatchPlayerInfo()->scores, (std::vector<int>{7, 10, 0}));
}

// Unlike the getter for the opponent, adding a score makes no record when there is none.
TEST_F(DuelRecordsTest, SelfScoreWithoutRecordIsDropped) {
  m().AddSelfScore(5);
  EXPECT_EQ(m().matchSelfPlayerInfo, nullptr);
}

// The value is points + 1 - t/1000, rounded to six decimals: 85 points in 12.345 s give 85 + 1 -
// 0.012345 = 85.987655. Time thus mainly separates equal points, and 86 points in 500 s (86.5)
// still beat that result. For the halves, 12.3455 s leaves 0.9876545, which goes down to the even
// 0.987654, while 12.3445 s leaves 0.9876555, which goes up to 0.987656.
TEST(ChallengeScoreValueTest, EncodesPointsAndTimeBonus) {
  struct Case {
    int score;
    double time;
    double expected;
  };
  const Case cases[] = {
      {85, 12.345, 85.987655},  // the fraction is 1 - t/1000
      {85, 13.0, 85.987},
      {86, 500.0, 86.5},
      {0, 12.345, 0.0},     // no points, no bonus
      {-3, 1.0, -3.0},      // nor for a negative result
      {40, 1000.0, 40.0},   // 1000 s or more gives the plain points
      {40, 3600.0, 40.0},
      {40, 0.0, 41.0},
      {85, 12.3455, 85.987654},  // a half at the seventh decimal goes to the even neighbour...
      {85, 12.3445, 85.987656},  // ...up as well as down
      {85, 12.34549, 85.987655},
  };
  for (const Case& c : cases) {
    double value = GamePlayData::ChallengeScoreValue(c.score, c.time);
    // The rounding cases differ by one in the sixth decimal, so the tolerance has to be far
    // smaller than 1e-6 to tell them apart.
    EXPECT_NEAR(value, c.expected, 1e-9) << c.score << " in " << c.time;
    // Six decimals exactly: no residue below the sixth place.
    EXPECT_NEAR(value * 1e6, std::round(value * 1e6), 1e-6) << c.score << " in " << c.time;
  }
}

class ChallengeCommitTest : public DataFixture {
 protected:
  void SetUp() override {
    DataFixture::SetUp();
    auto* services = engine::GameObject::Create("Services");
    engine::DontDestroyOnLoad(services);
    persona = services->AddComponent<PersonaLoomManager>();
    services->AddComponent<MatchManager>();
    persona->ReportInit(true);
    // Signed in under the device identifier, the same key that Join gives the player's entry and
    // that ReadEntry looks under.
    persona->ReportLogin(Profile{engine::Application::deviceUniqueIdentifier(), "Player1234", "", "US"});
    harness->Step();
  }

  /// A joined challenge on `level` whose own entry holds `best`.
  std::shared_ptr<PlayerData> Join(int level, double best, const std::string& matchId = "20270101120000-dev") {
    // The same object goes into the summary and back to the caller, so a test sees a commit's
    // local effect through the pointer it holds. The 700 is the bet expected in the stored node.
    auto entry = std::make_shared<PlayerData>(engine::Application::deviceUniqueIdentifier(), best, 700);
    auto summary = std::make_shared<MatchSummary>();
    summary->MatchId = matchId;
    summary->MatchName = "level-" + std::to_string(level);
    summary->CurrPlayerData = entry;
    m().challengeData = std::make_shared<ChallengeData>();
    m().challengeData->isInChallenge = true;
    m().challengeData->challengeLevelIndex = level;
    m().challengeData->matchSummaryData = summary;
    return entry;
  }

  cloud::DataSnapshot ReadEntry(const std::string& matchId = "20270101120000-dev") {
    auto task = cloud::Database::DefaultInstance()
                    ->GetReference("MatchData")
                    .ChildKey(matchId)
                    .ChildKey(engine::Application::deviceUniqueIdentifier())
                    .GetValueAsync();
    EXPECT_TRUE(StepUntil([&] { return task->isDone(); }));
    return task->result();
  }
  /// Lets any commit reach the store.
  void Settle() {
    // The condition never holds, so each call runs to its limit. A test that expects no write has
    // no task to wait for and needs a fixed stretch of frames instead.
    for (int i = 0; i < 20; ++i) StepUntil([] { return false; }, 5);
  }

  PersonaLoomManager* persona = nullptr;
};

TEST_F(ChallengeCommitTest, InChallengeNeedsAJoinedRecordOnThatLevel) {
  EXPECT_FALSE(m().IsInChallenge(12));
  Join(12, 0);
  EXPECT_TRUE(m().IsInChallenge(12));
  EXPECT_FALSE(m().IsInChallenge(13));
  m().challengeData->isInChallenge = false;
  EXPECT_FALSE(m().IsInChallenge(12));
  // Joined again first, so that the last check can fail only because of the reset.
  m().challengeData->isInChallenge = true;
  m().ResetChallengeData();
  EXPECT_EQ(m().challengeData, nullptr);
  EXPECT_FALSE(m().IsInChallenge(12));
}

TEST_F(ChallengeCommitTest, OnlyABetterResultIsKeptAndCommitted) {
  auto entry = Join(12, 0);
  m().CommitChallengeScoreAfterPlay(0, 3.0, 12);  // 0 points never beat anything
  Settle();
  EXPECT_EQ(entry->Score, 0);
  // The missing node matters as much as the score: a write of 0 would have created it.
  EXPECT_FALSE(ReadEntry().exists());

  m().CommitChallengeScoreAfterPlay(85, 12.345, 12);
  EXPECT_DOUBLE_EQ(entry->Score, 85.987655);  // kept at once, before the cloud answers
  Settle();
  auto stored = ReadEntry();
  ASSERT_TRUE(stored.exists());
  EXPECT_DOUBLE_EQ(stored.Child("Score").value().doubleValue(), 85.987655);
  EXPECT_EQ(stored.Child("Bet").value().int64Value(), 700);

  // 85 points in 13 s are worth 85.987, below the 85.987655 already held.
  m().CommitChallengeScoreAfterPlay(85, 13.0, 12);  // slower: nothing
  Settle();
  EXPECT_DOUBLE_EQ(entry->Score, 85.987655);
  EXPECT_DOUBLE_EQ(ReadEntry().Child("Score").value().doubleValue(), 85.987655);

  m().CommitChallengeScoreAfterPlay(86, 500.0, 12);
  EXPECT_DOUBLE_EQ(entry->Score, 86.5);
  Settle();
  EXPECT_DOUBLE_EQ(ReadEntry().Child("Score").value().doubleValue(), 86.5);
}

TEST_F(ChallengeCommitTest, NothingHappensOutsideTheChallenge) {
  struct Case {
    const char* what;
    std::function<void()> arrange;
  };
  const Case cases[] = {
      {"other level", [] {}},
      {"not joined", [] { m().challengeData->isInChallenge = false; }},
      {"no summary", [] { m().challengeData->matchSummaryData.reset(); }},
      {"empty match id", [] { m().challengeData->matchSummaryData->MatchId.clear(); }},
      {"no own entry", [] { m().challengeData->matchSummaryData->CurrPlayerData.reset(); }},
  };
  for (const Case& c : cases) {
    // A fresh challenge for each case, so just one condition is broken at a time. The 90 points
    // would easily beat 1.5, which leaves the broken condition as the reason that nothing changes.
    auto entry = Join(12, 1.5);
    c.arrange();
    // This case leaves the data intact and plays a different level instead, so its label selects
    // the argument.
    int level = std::string(c.what) == "other level" ? 13 : 12;
    m().CommitChallengeScoreAfterPlay(90, 10.0, level);
    Settle();
    EXPECT_DOUBLE_EQ(entry->Score, 1.5) << c.what;
    EXPECT_FALSE(ReadEntry().exists()) << c.what;
  }
}

TEST_F(ChallengeCommitTest, AMatchIdWithASlashReachesNoOtherNode) {
  auto entry = Join(12, 0, "2027/../Leaderboard");
  m().CommitChallengeScoreAfterPlay(50, 10.0, 12);
  Settle();
  EXPECT_DOUBLE_EQ(entry->Score, 50.99);  // still kept locally
  // Reads the whole tree from the root, since the slashes in the id could have led a write to a
  // place no narrower read would look at.
  auto root = cloud::Database::DefaultInstance()->GetReference("").GetValueAsync();
  ASSERT_TRUE(StepUntil([&] { return root->isDone(); }));
  EXPECT_FALSE(root->result().exists());
}

TEST_F(ChallengeCommitTest, AStaleLocalCopyNeverLowersTheStoredBest) {
  auto entry = Join(12, 0);
  // The store already holds a better score than the local entry's 0, as after play on another copy
  // of the data. The seed must have landed before the commit, or there would be nothing to compare
  // with.
  auto seed = cloud::Database::DefaultInstance()
                  ->GetReference("MatchData/20270101120000-dev")
                  .ChildKey(engine::Application::deviceUniqueIdentifier())
                  .SetValueAsync(cloud::Variant::FromMap({{"Score", 95.5}, {"Bet", 700}}));
  ASSERT_TRUE(StepUntil([&] { return seed->isDone(); }));
  m().CommitChallengeScoreAfterPlay(85, 12.345, 12);
  Settle();
  // The local entry is judged by its own old value and rises. The cloud is judged by what it
  // holds, and 95.5 stays.
  EXPECT_DOUBLE_EQ(entry->Score, 85.987655);
  EXPECT_DOUBLE_EQ(ReadEntry().Child("Score").value().doubleValue(), 95.5);
}

TEST_F(ChallengeCommitTest, SignedOutKeepsTheValueLocally) {
  persona->ReportLogOut();
  auto entry = Join(12, 0);
  m().CommitChallengeScoreAfterPlay(20, 100.0, 12);
  Settle();
  // The value is 20 + 1 - 0.1. Being signed out stops only the upload.
  EXPECT_DOUBLE_EQ(entry->Score, 20.9);
  EXPECT_FALSE(ReadEntry().exists());
}

}  // namespace
