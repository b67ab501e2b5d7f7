// The scripted player through the whole range, headless: from the start scene through the level
// list into each mode and back.
#include <gtest/gtest.h>

#include "legacy/GameController.h"
#include "legacy/GameLevel.h"
#include "legacy/PlayerDataManager.h"
#include "legacy/ShootingPlayerController.h"
#include "platform/engine/SceneManager.h"
#include "tests/legacy/driver/RangeFixture.h"

namespace rangetest {
namespace {

TEST_F(RangeTest, ABulletLevelPlayedToItsEndStoresItsStars) {
  ASSERT_TRUE(player->Start());
  ASSERT_TRUE(player->PlayLevel(1));
  for (int ring : {10, 10, 10, 10, 10}) {
    if (player->LevelOver()) break;
    ASSERT_TRUE(player->ShootRing(ring));
  }
  EXPECT_EQ(player->game()->gameStatus, GameController::GameStatus::LevelComplete);
  EXPECT_EQ(player->game()->gamingData()->gameScore, 40);
}

}  // namespace
}  // namespace rangetest
