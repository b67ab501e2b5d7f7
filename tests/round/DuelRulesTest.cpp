// The duel's rules on their own: round wins and cups from the round table, when a tie-break is
// due and when the duel is decided, the computer's weighted ring draw, its aim point, its wobble
// and its reactions, and the winner's pot.
#include <cmath>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "data/GamePlayData.h"
#include "match/MatchManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Harness.h"
#include "platform/engine/Math.h"
#include "platform/engine/Transform.h"
#include "round/HumanHitTarget.h"
#include "round/LocalPlayer.h"
#include "round/NetWorkSniperTop.h"

namespace {

// The rounds are listed in playing order as {player, opponent}; a fourth pair is a tie-break and
// holds distances, with a negative one for a shot not made. No case has both tieBreakDue and
// decided set.
struct DuelCase {
  const char* what;
  std::vector<std::pair<int, int>> rounds;
  int selfWins, otherWins, selfCups, otherCups;
  bool tieBreakDue, decided;
};

// A draw gives a cup to each side but no win. Won, lost, drawn therefore makes 2-2 in cups and 1-1
// in wins, and a tie-break is due; drawn, won, drawn makes 3-2 and is decided by a single win. Two
// wins decide after two rounds. The tie-break adds a win but no cup, and ends the duel even when
// nobody wins it.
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
    // GamePlayData is shared, so rows and cups of the case before have to go first.
    data.ClearSettlement();
    for (auto [self, other] : c.rounds) data.AddSettlementRoundScore(self, other);
    EXPECT_EQ(data.GetWinNum(true), c.selfWins);
    EXPECT_EQ(data.GetWinNum(false), c.otherWins);
    EXPECT_EQ(data.selfCupNum, c.selfCups);
    EXPECT_EQ(data.netWorkCupNum, c.otherCups);
    EXPECT_EQ(data.GetIsNeedBattleRound(), c.tieBreakDue);
    EXPECT_EQ(data.GetIsGameEnd(), c.decided);
  }
  // The table still holds the last case's four rows, and roundNum is given a value here so that
  // the reset has something to undo.
  data.roundNum = 2;
  data.ClearSettlement();
  EXPECT_TRUE(data.roundScoreDict.empty());
  EXPECT_EQ(data.roundNum, 0);
}

// The running sums of 10, 20, 70 are 10, 30, 100. A draw of 10 is reached by the first sum,
// equality included, and gives ring 1; 11 passes it and stops at 30, ring 2. Rings count from 1,
// and an empty list falls back to 8.
TEST(DuelRulesTest, TheComputersRingIsTheFirstPositionWhoseRunningWeightReachesTheDraw) {
  const std::vector<int> weights{10, 20, 70};
  const std::pair<int, int> cases[] = {{0, 1}, {10, 1}, {11, 2}, {30, 2}, {31, 3}, {99, 3}};
  for (auto [r, ring] : cases) EXPECT_EQ(MatchManager::RingForDraw(weights, r), ring) << "draw " << r;
  EXPECT_EQ(MatchManager::RingForDraw({}, 0), 8) << "no weights";

  engine::testing::Harness h;
  GamePlayData& data = GamePlayData::Instance();
  data.currentClassicLevelInfo.AIRoundNumProbability = {};
  EXPECT_EQ(MatchManager::GetRandomScore(), 8);
  // With ten zero weights before the 50, a draw of 0 is already reached by the first sum and gives
  // ring 1, while draws from 1 to 50 run on to the eleventh position.
  data.currentClassicLevelInfo.AIRoundNumProbability = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 50};
  int heads = 0;
  for (int i = 0; i < 200; ++i) {
    int ring = MatchManager::GetRandomScore();
    ASSERT_TRUE(ring == 11 || ring == 1) << ring;  // a draw of 0 stops at the first position
    heads += ring == 11;
  }
  // The margin of 20 in 200 allows for the few draws of 0.
  EXPECT_GT(heads, 180);
}

TEST(DuelRulesTest, TheWinnerTakesBackTwiceTheStakeAndTheLoserNothing) {
  engine::testing::Harness h;
  GamePlayData& data = GamePlayData::Instance();
  data.currentClassicLevelInfo.costNum = 2500;
  data.SetCurrentCoinNum(1000);
  EXPECT_EQ(data.netCurrentLevelCostNum(), 2500);
  // A loss changes nothing here, since the stake was not taken by this call. A win adds 2 x 2500
  // to the 1000, giving 6000.
  data.BattleAddReward(false);
  EXPECT_EQ(data.GetCurrentCoinNum(), 1000);
  data.BattleAddReward(true);
  EXPECT_EQ(data.GetCurrentCoinNum(), 6000);
}

TEST(DuelRulesTest, TheComputerAimsWithinItsRingsSpreadAroundTheHeartOrTheHead) {
  engine::testing::Harness h;
  engine::GameObject* go = engine::GameObject::Create("Figure");
  // The object stays inactive until both circles are assigned, so whatever the component does on
  // becoming active finds them in place.
  go->SetActive(false);
  auto* figure = go->AddComponent<HumanHitTarget>();
  auto centre = [go](const char* name, engine::Vector3 at) {
    engine::GameObject* c = engine::GameObject::Create(name);
    c->transform()->SetParent(go->transform(), false);
    c->transform()->SetLocalPosition(at);
    return engine::Ref<engine::Transform>(c->transform());
  };
  // The order matters: index 0 is the heart and index 1 the head, and the cases pick the expected
  // centre by the same indexes.
  figure->circleTransform = {centre("Heart", {0, 2, 20}), centre("Head", {0, 3, 20})};
  go->SetActive(true);
  struct Case {
    int ring;
    bool head;
    float lo, hi;
  };
  // Around the heart one ring is about 0.0851 wide: ring 10 spans 0 to 1 widths, ring 8 spans 2 to
  // 3, ring 6 spans 4 to 5. Rings 11 and 12 stay within 0.051 of the head, while 5, 0 and -3 land
  // between 0.051 and 0.119 from it.
  const Case cases[] = {{12, true, 0, 0.0510542f},          {11, true, 0, 0.0510542f},
                        {10, false, 0, 0.08509035f},        {8, false, 0.1701807f, 0.2552711f},
                        {6, false, 0.3403614f, 0.42545176f}, {5, true, 0.0510542f, 0.11912649f},
                        {0, true, 0.0510542f, 0.11912649f},  {-3, true, 0.0510542f, 0.11912649f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ring);
    engine::Vector3 at = figure->circleTransform[c.head ? 1 : 0]->position();
    std::set<std::pair<bool, bool>> signs;
    for (int i = 0; i < 60; ++i) {
      engine::Vector3 d = figure->AIFireTargetForRing(c.ring) - at;
      // The bounds apply to x and y separately, so the aim point is drawn by axis and not by its
      // distance from the centre.
      for (float v : {d.x, d.y}) {
        EXPECT_GE(std::fabs(v), c.lo - 1e-5f);
        EXPECT_LE(std::fabs(v), c.hi + 1e-5f);
      }
      EXPECT_FLOAT_EQ(d.z, 0) << "the spread runs along the world's x and y";
      signs.insert({d.x < 0, d.y < 0});
    }
    // Four sign pairs mean that left, right, up and down all came up, in each combination, within
    // the 60 draws.
    EXPECT_EQ(signs.size(), 4u) << "each axis takes either side";
  }
}

// The same score means opposite things: 10 by the player makes the computer angry, 10 of its own
// makes it laugh. Some low scores, the player's 2 and its own 1, bring no reaction, and its own
// -10 counts like a 0.
TEST(DuelRulesTest, TheComputersReactionDependsOnWhoShotAndTheScore) {
  struct Case {
    bool isSelf;
    int score;
    bool shows;
    FaceShowType face;
  };
  const Case cases[] = {{true, 12, true, FaceShowType::Angry},       {true, 10, true, FaceShowType::Angry},
                        {true, 8, true, FaceShowType::Embarrass},    {true, 4, true, FaceShowType::Sad},
                        {true, 2, false, FaceShowType::Laugh},       {true, 0, true, FaceShowType::Laugh},
                        {false, 10, true, FaceShowType::Laugh},      {false, 7, true, FaceShowType::Smile},
                        {false, 6, true, FaceShowType::LadyKiller},  {false, 1, false, FaceShowType::Laugh},
                        {false, 0, true, FaceShowType::Angry},       {false, -10, true, FaceShowType::Angry}};
  for (const Case& c : cases) {
    FaceShowType face = FaceShowType::Laugh;
    EXPECT_EQ(NetWorkSniperTop::AIFaceFor(c.isSelf, c.score, face), c.shows) << c.isSelf << " " << c.score;
    // Without a reaction the face is not compared, so the value given in those cases has no
    // meaning.
    if (c.shows) {
      EXPECT_EQ(face, c.face) << c.isSelf << " " << c.score;
    }
  }
}

// The bounds apply to the size of the rate, whatever its sign, so nothing falls between -3.2 and
// 3.2. Of 9000 draws about 5000 should be negative; the tolerance of 0.03 allows 270 either way,
// more than five standard deviations, and the seed keeps the outcome the same on each run.
TEST(DuelRulesTest, TheComputersWobbleRatesKeepTheirBoundsAndTurnNegativeFiveTimesInNine) {
  engine::Random::InitState(11);
  for (float top : {7.f, 17.f}) {
    int negative = 0;
    const int draws = 9000;
    for (int i = 0; i < draws; ++i) {
      float v = LocalPlayer::DrawMoveSpeed(top);
      ASSERT_GE(std::fabs(v), 3.2f);
      ASSERT_LE(std::fabs(v), top);
      negative += v < 0;
    }
    EXPECT_NEAR(double(negative) / draws, 5.0 / 9.0, 0.03) << top;
  }
}

}  // namespace
