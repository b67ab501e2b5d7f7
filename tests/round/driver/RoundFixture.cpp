/*
 * Builds the scripted player once the flow fixture's harness exists, and frees it before that
 * harness is torn down.
 */
#include "tests/round/driver/RoundFixture.h"

namespace roundtest {

void RoundTest::SetUp() {
  FlowTest::SetUp();
  player = std::make_unique<ScriptedPlayer>(*harness);
}

void RoundTest::TearDown() {
  player.reset();
  FlowTest::TearDown();
}

void RoundTest::EnterLevel(int level) {
  ASSERT_TRUE(player->ReachLobby());
  ASSERT_TRUE(player->StartLevelAsTheCardDoes(level));
  ASSERT_TRUE(player->WaitRoundReady());
}

}  // namespace roundtest
