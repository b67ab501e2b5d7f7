// The duel's bookkeeping on its own: round wins and cups from the round table, when a tie-break
// is due and when the duel is decided, the computer's weighted ring draw and the winner's pot.
#include <vector>

#include <gtest/gtest.h>

#include "data/GamePlayData.h"
#include "match/MatchManager.h"
#include "platform/engine/Harness.h"

namespace {

struct DuelCase {
  const char* what;
  std::vector<std::pair<int, int>> rounds;
  int selfWins, otherWins, selfCups, otherCups;
  bool tieBreakDue, decided;
};

TEST(DuelRulesTest, WinsCupsTieBreakAndEndFollowTheRoundTable) {
  engine::testing::Harness h;
  const DuelCase cases[] = {
      {"one round won", {{10, 8}}, 1, 0, 1, 0, false, false},
      {"won, won: over after two", {{10, 8}, {9, 7}}, 2, 0, 2, 0, false, true},
      {"lost, lost", {{3, 8}, {0, 7}}, 0, 2, 0, 2, false, true},
      {"won, lost", {{9, 7}, {6, 8}}, 1, 1, 1, 1, false, false},
      {"drawn, won, drawn: 3 cups to 2", {{8, 8}, {9, 7}, {6, 6}}, 1, 0, 3, 2, false, true},
      {"won, lost, drawn: tie-break", {{9, 7}, {6, 8}, {7, 7}}, 1, 1, 2, 2, true, false},
      {"three draws: tie-break", {{0, 0}, {0, 0}, {0, 0}}, 0, 0, 3, 3, true, false},
      {"tie-break nearer wins, no cup", {{0, 0}, {0, 0}, {0, 0}, {15000, 22500}}, 1, 0, 3, 3, false, true},
      {"tie-break timed out loses", {{0, 0}, {0, 0}, {0, 0}, {-10000, 15000}}, 0, 1, 3, 3, false, true},
      {"tie-break equal: nobody", {{0, 0}, {0, 0}, {0, 0}, {15000, 15000}}, 0, 0, 3, 3, false, true},
      {"tie-break neither shot: the player loses", {{0, 0}, {0, 0}, {0, 0}, {-10000, -10000}}, 0, 1, 3, 3, false,
       true},
  };
  GamePlayData& data = GamePlayData::Instance();
  for (const DuelCase& c : cases) {
    SCOPED_TRACE(c.what);
    data.ClearSettlement();
    for (auto [self, other] : c.rounds) data.AddSettlementRoundScore(self, other);
    EXPECT_EQ(data.GetWinNum(true), c.selfWins);
    EXPECT_EQ(data.GetWinNum(false), c.otherWins);
    EXPECT_EQ(data.selfCupNum, c.selfCups);
    EXPECT_EQ(data.netWorkCupNum, c.otherCups);
    EXPECT_EQ(data.GetIsNeedBattleRound(), c.tieBreakDue);
    EXPECT_EQ(data.GetIsGameEnd(), c.decided);
  }
  data.roundNum = 2;
  data.ClearSettlement();
  EXPECT_TRUE(data.roundScoreDict.empty());
  EXPECT_EQ(data.roundNum, 0);
}

TEST(DuelRulesTest, TheComputersRingIsTheFirstPositionWhoseRunningWeightReachesTheDraw) {
  const std::vector<int> weights{10, 20, 70};
  const std::pair<int, int> cases[] = {{0, 1}, {10, 1}, {11, 2}, {30, 2}, {31, 3}, {99, 3}};
  for (auto [r, ring] : cases) EXPECT_EQ(MatchManager::RingForDraw(weights, r), ring) << "draw " << r;
  EXPECT_EQ(MatchManager::RingForDraw({}, 0), 8) << "no weights";

  engine::testing::Harness h;
  GamePlayData& data = GamePlayData::Instance();
  data.currentClassicLevelInfo.AIRoundNumProbability = {};
  EXPECT_EQ(MatchManager::GetRandomScore(), 8);
  data.currentClassicLevelInfo.AIRoundNumProbability = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 50};
  int heads = 0;
  for (int i = 0; i < 200; ++i) {
    int ring = MatchManager::GetRandomScore();
    ASSERT_TRUE(ring == 11 || ring == 1) << ring;  // a draw of 0 stops at the first position
    heads += ring == 11;
  }
  EXPECT_GT(heads, 180);
}

TEST(DuelRulesTest, TheWinnerTakesBackTwiceTheStakeAndTheLoserNothing) {
  engine::testing::Harness h;
  GamePlayData& data = GamePlayData::Instance();
  data.currentClassicLevelInfo.costNum = 2500;
  data.SetCurrentCoinNum(1000);
  EXPECT_EQ(data.netCurrentLevelCostNum(), 2500);
  data.BattleAddReward(false);
  EXPECT_EQ(data.GetCurrentCoinNum(), 1000);
  data.BattleAddReward(true);
  EXPECT_EQ(data.GetCurrentCoinNum(), 6000);
}

}  // namespace
