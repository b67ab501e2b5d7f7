// A single-player level played through from its first shot to the medal and back to the lobby.
#include "app/windows/UIMainController.h"
#include "data/ArchiveData.h"
#include "data/GamePlayData.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/ui/Text.h"
#include "round/GameManager.h"
#include "round/Settlement.h"
#include "tests/round/driver/RoundFixture.h"

namespace roundtest {
namespace {

TEST_F(RoundTest, ThreeCentreShotsOnLevelOneWinGoldAndPayTheFullMedal) {
  EnterLevel(1);
  GamePlayData& data = GamePlayData::Instance();
  int coins = data.GetCurrentCoinNum();
  for (int i = 0; i < 3; ++i) {
    ShotReport shot;
    ASSERT_TRUE(player->ShootRing(10, 0, &shot)) << "shot " << i + 1;
    EXPECT_EQ(shot.delta(), 10) << "shot " << i + 1;
  }
  // Two bullets left: miss them to let the game run out by bullets.
  ASSERT_TRUE(player->ShootRing(0));
  ASSERT_TRUE(player->ShootRing(0));
  ASSERT_TRUE(player->WaitResultScreen());
  Settlement* result = Settlement::Instance.get();
  EXPECT_EQ(result->_txtScore->text(), "30");
  EXPECT_EQ(result->_txtCoinReward->text(), "3000");
  EXPECT_EQ(data.GetCurrentCoinNum(), coins + 3000);
  EXPECT_EQ(data.CurrentSingleLevel(), 2);
  EXPECT_EQ(data.SingleLevelStarState(), "1");
  ASSERT_TRUE(player->Click("Button_Next"));
  ASSERT_TRUE(player->StepUntil([&] { return player->InLobby(); }, 5, "the lobby"));
}

}  // namespace
}  // namespace roundtest
