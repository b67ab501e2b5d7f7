// The range's battle against the computer: matched from the menu and played by the scripted
// player over three rounds, and the round arithmetic (early end, drawn rounds, the verdict and
// its pay) on the battle level itself.
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "legacy/GameController.h"
#include "legacy/GameLevel.h"
#include "legacy/GameLevelGroup.h"
#include "legacy/GameLevelManager.h"
#include "legacy/GamingData.h"
#include "legacy/PlayerDataManager.h"
#include "legacy/ShootingPlayer.h"
#include "legacy/ShootingPlayerController.h"
#include "legacy/ShootingTarget.h"
#include "legacy/hud/UI_Game_BattleCompleteUI.h"
#include "legacy/hud/UI_Game_BattleUI.h"
#include "legacy/hud/UI_LevelCompleteUI.h"
#include "legacy/windows/UI_BattleUI.h"
#include "platform/engine/Application.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/engine/ui/Text.h"
#include "tests/legacy/driver/RangeFixture.h"

namespace rangetest {
namespace {

using GameStatus = GameController::GameStatus;

// Adds the way into a battle and the reading of its summary. Title and Wins dereference the
// summary's instance, so they may be called only once it exists; the tests wait for the level
// summary to be shown first.
class RangeBattleTest : public RangeTest {
 protected:
  /// From the menu's battle panel into the battle level, as a player does.
  ::testing::AssertionResult MatchAndEnter() {
    // Each step hands its own failure to the caller, so ASSERT_TRUE reports which step of the
    // entry went wrong.
    if (auto r = player->OpenTab("BattleTab"); !r) return r;
    if (auto r = player->Click("Fight"); !r) return r;
    // Up to six seconds of searching and one more before the level loads.
    if (auto r = player->StepUntil([] { return GameController::instance() != nullptr; }, 8, "the battle level"); !r) return r;
    // The controller exists before the level can be played, so its presence alone isn't enough to
    // start shooting.
    return player->WaitLevelReady();
  }
  static std::string Title() { return UI_Game_BattleCompleteUI::instance()->titleText->text(); }
  static std::string Wins() { return UI_Game_BattleCompleteUI::instance()->scoreText->text(); }
};

TEST_F(RangeBattleTest, TheScriptedPlayerFightsThreeRoundsAgainstTheComputer) {
  ASSERT_TRUE(player->Start());
  ASSERT_TRUE(MatchAndEnter());
  GameController* game = player->game();
  ASSERT_EQ(game->level()->gameMode(), ShootingGameMode::Battle);
  auto& me = GameController::mPlayer;
  auto& them = GameController::oPlayer;
  ASSERT_TRUE(me && them);
  EXPECT_EQ(game->gamingData()->currentPlayer, me) << "the player shoots first";
  const UI_Game_BattleUI* hud = UI_Game_BattleUI::instance();
  ASSERT_TRUE(hud);
  std::vector<int> roundsScored;
  game->onBattleRoundUpdate.Add(this, [&](int r) { roundsScored.push_back(r); });

  // Round one on the bull, round two thrown away, round three on the bull again.
  std::vector<std::string> shotsLeft;
  // The player fires six shots in each of three rounds, and the computer fires in between.
  // LevelOver is tested in both loops and again after the wait, because the battle can end during
  // the computer's turn.
  for (int round = 0; round < 3 && !player->LevelOver(); ++round)
    for (int shot = 0; shot < 6 && !player->LevelOver(); ++shot) {
      ASSERT_TRUE(player->WaitPlayerTurn(40));
      if (player->LevelOver()) break;
      // Read before the shot, so the first value is already 5: it counts the player's shots left
      // after the coming one.
      if (round == 0) shotsLeft.push_back(hud->setText->text());
      ASSERT_TRUE(round == 1 ? player->ShootMiss() : player->ShootRing(12));
    }
  ASSERT_TRUE(player->LevelOver());
  EXPECT_EQ(shotsLeft, (std::vector<std::string>{"5", "4", "3", "2", "1", "0"})) << "one fewer every second shot";
  EXPECT_EQ(roundsScored, (std::vector<int>{0, 1, 2}));
  // Six shots of 12 make 72, the most a round can give. The computer can equal that but not beat
  // it, so rounds one and three are won by the player for certain, even if shared.
  EXPECT_EQ(me->rounds[0].score, 72);
  EXPECT_EQ(me->rounds[1].score, 0);
  // Six shots of at least 7 make 42 or more against the player's 0, so round two surely goes to
  // the computer.
  EXPECT_GE(them->rounds[1].score, 6 * 7) << "the computer never drops below 7";
  EXPECT_TRUE(me->GetRoundWin(0) && me->GetRoundWin(2));
  EXPECT_TRUE(them->GetRoundWin(1));
  // Both sides' shots are counted: 3 rounds of 12.
  EXPECT_EQ(game->gamingData()->fireCount, 36);
  EXPECT_TRUE(me->isWin);
  EXPECT_EQ(PlayerDataManager::inter()->gold(), 300);
  EXPECT_EQ(engine::Prefs::GetInt("PlayerWinCount"), 1);

  ASSERT_TRUE(player->StepUntil([] { return UI_LevelCompleteUI::instance()->shown(); }, 2, "the summary"));
  // The computer's shots are random, so the title can't be fixed in advance. If it also reaches 72
  // in one of the player's rounds, both win that round and the battle ends 2:2, a draw; otherwise
  // the player wins.
  EXPECT_EQ(Title(), them->isWin ? UI_Game_BattleCompleteUI::kDraw : UI_Game_BattleCompleteUI::kWin);
  ASSERT_TRUE(player->Click("Main"));
  ASSERT_TRUE(player->StepUntil([&] { return player->InLevelList(); }, 2, "the level list"));
}

TEST_F(RangeBattleTest, ABattleEndsWhenOneSideCannotBeCaughtAndADrawStillPays) {
  // Scores for up to three rounds, then the number of rounds played and the expected title, wins
  // and gold. Where `rounds` is 2 the third scores are never used.
  struct Case {
    int mine[3], theirs[3];
    int rounds;
    const char* title;
    const char* wins;
    int gold;
  };
  // At 2:0 the one round left can't bring the other side level, so the battle ends early. In the
  // second row 60 beats 50, 40 loses to 60, and 50 against 50 counts for both, giving 2:2. In the
  // last row 44 against 45 loses the deciding round by a point.
  const Case cases[] = {
      {{60, 60, 0}, {50, 50, 0}, 2, UI_Game_BattleCompleteUI::kWin, "2:0", 300},
      {{60, 40, 50}, {50, 60, 50}, 3, UI_Game_BattleCompleteUI::kDraw, "2:2", 300},
      {{40, 40, 0}, {50, 50, 0}, 2, UI_Game_BattleCompleteUI::kLose, "0:2", 0},
      {{60, 40, 44}, {50, 60, 45}, 3, UI_Game_BattleCompleteUI::kLose, "1:2", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.wins);
    // All rows share one test, so the fixture is rebuilt by hand; otherwise the 300 gold and the
    // win of one row would carry over to the next. `player` and `harness` must be used afresh
    // after this.
    TearDown();
    SetUp();
    ASSERT_TRUE(player->Start());
    // The level is chosen before its scene is loaded, as the menu would do, since the scene name
    // comes from it.
    GameController::chosenLevel = GameLevelManager::Table()->GetGroup(2)->GetLevel(0);
    ASSERT_TRUE(harness->LoadScene(GameController::chosenLevel->loadSceneName()));
    ASSERT_TRUE(player->WaitLevelReady());
    GameController* game = player->game();
    int rounds = 0;
    game->onBattleRoundUpdate.Add(this, [&](int) { ++rounds; });
    // Each round's twelve shots, with the round's scores already in.
    for (int r = 0; r < 3 && !player->LevelOver(); ++r) {
      // The scores are written straight into the round and no shot is fired, so nothing adds to
      // them. The twelve NextRound calls, six per side, then close the round on exactly these
      // numbers.
      GameController::mPlayer->rounds[std::size_t(r)].score = c.mine[r];
      GameController::oPlayer->rounds[std::size_t(r)].score = c.theirs[r];
      for (int shot = 0; shot < 12; ++shot) game->NextRound();
      if (c.mine[r] == c.theirs[r]) { EXPECT_TRUE(GameController::mPlayer->GetRoundWin(r) && GameController::oPlayer->GetRoundWin(r)) << "a drawn round is won by both"; }
    }
    EXPECT_EQ(game->gameStatus, GameStatus::LevelComplete);
    EXPECT_EQ(rounds, c.rounds);
    EXPECT_EQ(PlayerDataManager::inter()->gold(), c.gold);
    // A draw pays and counts as a win for the player, just as a victory does; only a defeat leaves
    // both at 0.
    EXPECT_EQ(PlayerDataManager::inter()->winCount(), c.gold > 0 ? 1 : 0);
    ASSERT_TRUE(player->StepUntil([] { return UI_LevelCompleteUI::instance()->shown(); }, 2, "the summary"));
    EXPECT_EQ(Title(), c.title);
    EXPECT_EQ(Wins(), c.wins);
  }
}

TEST_F(RangeBattleTest, TheComputerAimsAtTheNearestLowerRingWhenTheDrawnOneIsMissingElseItMisses) {
  ASSERT_TRUE(player->Start());
  GameController::chosenLevel = GameLevelManager::Table()->GetGroup(2)->GetLevel(0);
  ASSERT_TRUE(harness->LoadScene(GameController::chosenLevel->loadSceneName()));
  ASSERT_TRUE(player->WaitLevelReady());
  ShootingTarget* target = player->Target();
  ASSERT_TRUE(target);
  // Only a band of 5 is left: every draw (7 to 12) comes down to it.
  for (auto& band : target->ringDatas) band.ring = 5;
  // The draw is random, so it is repeated to meet many of the values from 7 to 12. Whichever comes
  // up, 5 is the nearest ring below.
  for (int i = 0; i < 20; ++i) {
    auto shot = player->rig()->GetBattleFireData();
    ASSERT_EQ(shot->targets.size(), 1u);
    EXPECT_EQ(shot->ring, 5);
    // Asks the target itself what lies at the aim point, so the announced ring and the place the
    // shot flies to must agree.
    EXPECT_EQ(target->GetRing(shot->targetPositions[0]), 5);
  }
  // No band at or below any draw: a miss scoring nothing, with a point to fly to.
  for (auto& band : target->ringDatas) band.ring = 20;
  // With every band at 20, even the highest draw, 12, finds nothing at or below it.
  auto shot = player->rig()->GetBattleFireData();
  EXPECT_TRUE(shot->targets.empty());
  EXPECT_EQ(shot->ring, 0);
  ASSERT_EQ(shot->targetPositions.size(), 1u);
  // A miss still needs a real position for the shot to fly to, so the point must be an actual
  // number even though no band was chosen.
  EXPECT_FALSE(std::isnan(shot->targetPositions[0].x));
}

TEST_F(RangeBattleTest, MatchingNeedsANetworkThenWaitsOneToSixSecondsAndOneMore) {
  ASSERT_TRUE(player->Start());
  ASSERT_TRUE(player->OpenTab("BattleTab"));
  UI_BattleUI* panel = UI_BattleUI::instance();
  ASSERT_TRUE(panel);

  engine::Application::SetReachabilityOverride(engine::NetworkReachability::NotReachable);
  ASSERT_TRUE(player->Click("Fight"));
  harness->Step(3);
  // A refused match leaves no trace: the panel is still waiting and no level is chosen, so the
  // same button works once the network is back.
  EXPECT_EQ(panel->status, UI_BattleUI::BattleStatus::Wait);
  EXPECT_FALSE(GameController::chosenLevel);
  EXPECT_EQ(LogLinesWith(UI_BattleUI::kNoNetwork), 1);

  engine::Application::SetReachabilityOverride(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
  ASSERT_TRUE(player->Click("Fight"));
  // Compares the pointers, so it must be the panel's own level object, and it must be set by the
  // click itself, before any frame is stepped.
  EXPECT_EQ(GameController::chosenLevel.get(), panel->gameLevel.get());
  const double start = engine::Time::time();
  ASSERT_TRUE(player->StepUntil([&] { return panel->status == UI_BattleUI::BattleStatus::Matched; }, 7, "a match"));
  const double matched = engine::Time::time() - start;
  EXPECT_GE(matched, 1.0);
  // The search lasts at most 6 s; the extra 0.1 s allows for the match being noticed only at a
  // frame.
  EXPECT_LE(matched, 6.1);
  ASSERT_TRUE(GameController::mPlayer && GameController::oPlayer);
  EXPECT_FALSE(GameController::oPlayer->playerName.empty());
  ASSERT_TRUE(player->StepUntil([] { return engine::SceneManager::GetActiveScene().name == "Scene03"; }, 2, "the battle scene"));
  // What remains after taking off the search is the pause before the scene loads. With a match at
  // 3.2 s the scene should be active at about 4.2 s.
  EXPECT_NEAR(engine::Time::time() - start - matched, 1.0, 0.1);
}

}  // namespace
}  // namespace rangetest
