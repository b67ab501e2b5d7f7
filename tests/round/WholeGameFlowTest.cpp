// The whole game in one run, as a player goes through it: the first scene, the lobby, level 1 won
// from its card on the map, the next level's card, the duel carousel, matchmaking finding a
// computer opponent, the duel, its result, and the lobby again.
#include <vector>

#include "app/windows/BottomButtonControl.h"
#include "app/windows/UIMainController.h"
#include "app/windows/UIWindowManager.h"
#include "data/GamePlayData.h"
#include "lobby/ClassicLevelChoose.h"
#include "lobby/LevelChooseItem.h"
#include "lobby/SingleLevelChoose.h"
#include "match/AutoMatch.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/RawImage.h"
#include "round/GameManager.h"
#include "round/GamingPlane.h"
#include "round/NetWorkSniperTop.h"
#include "round/Settlement.h"
#include "tests/round/driver/RoundFixture.h"

namespace roundtest {
namespace {

class WholeGameFlowTest : public RoundTest {};

TEST_F(WholeGameFlowTest, FromTheFirstSceneThroughALevelAndADuelBackToTheLobby) {
  ASSERT_TRUE(player->ReachLobby());
  GamePlayData& data = GamePlayData::Instance();
  const int startCoins = data.GetCurrentCoinNum();

  // Level 1 from the map, won with gold.
  ASSERT_TRUE(player->OpenLevelFromTheMap(1));
  ASSERT_TRUE(player->WaitRoundReady());
  for (int ring : {10, 10, 10, 0, 0}) ASSERT_TRUE(player->ShootRing(ring));
  ASSERT_TRUE(player->WaitResultScreen());
  EXPECT_EQ(data.CurrentSingleLevel(), 2);
  EXPECT_EQ(data.GetCurrentCoinNum(), startCoins + 3000);
  ASSERT_TRUE(player->Click("Button_Next"));
  ASSERT_TRUE(player->StepUntil([&] { return player->InLobby(); }, 5, "the lobby"));

  // The map with the next level's card.
  EXPECT_EQ(UIMainController::instance->windowStack, std::vector<UIType>{UIType::SingeGameLevel});
  auto* card = dynamic_cast<SingleLevelChoose*>(UIWindowManager::GetInstance().GetWindow(UIType::SingleLevelChoose));
  ASSERT_TRUE(card && card->gameObject()->activeInHierarchy());
  EXPECT_EQ(card->_localLevelInfo.levelIndex, 2);

  // Close the card, back to the lobby window by the Fight tab, then the duel carousel.
  ASSERT_TRUE(player->Click(card->_closeBtn->gameObject()));
  player->Wait(0.5);
  ASSERT_TRUE(BottomButtonControl::Instance);
  ASSERT_TRUE(player->Click(BottomButtonControl::Instance->_button_Fight->gameObject()));
  ASSERT_TRUE(player->StepUntil([] {
    engine::GameObject* b = engine::GameObject::Find("Button_SingleNetMode");
    return b && b->activeInHierarchy();
  }, 3, "the duel button"));
  ASSERT_TRUE(player->Click("Button_SingleNetMode"));
  ASSERT_TRUE(player->StepUntil([] { return ClassicLevelChoose::instance && ClassicLevelChoose::instance->gameObject()->activeInHierarchy(); },
                                3, "the duel carousel"));
  EXPECT_EQ(UIMainController::instance->GetCurrentUIType(), UIType::ClassicLevelChoose);

  // The first card's duel through matchmaking, as the player starts one: the card's tap, the
  // search, a made-up opponent (signed out, no pool), the stake taken as it shows, the level scene.
  const int beforeDuel = data.GetCurrentCoinNum();
  const int plays = data.NetworkPlayNum();
  engine::Random::InitState(7);
  ASSERT_TRUE(player->Click(ClassicLevelChoose::instance->_levelChooseItemList[0]->gameObject()));
  ASSERT_TRUE(AutoMatch::instance);
  ASSERT_TRUE(player->StepUntil([] { return AutoMatch::instance->phase() == AutoMatch::Phase::Found; }, 8,
                                "the opponent"));
  EXPECT_EQ(data.GetCurrentCoinNum(), beforeDuel - 500);
  EXPECT_EQ(data.gameMode, GameMode::NetWorkFight);
  const engine::Texture* avatar = AutoMatch::instance->_networkHeadRawImg->texture();
  ASSERT_TRUE(avatar) << "a made-up opponent has a built-in avatar, shown at once";
  const std::string scene = data.classicLevelInfoList[0].sceneName;
  ASSERT_TRUE(player->StepUntil([&] { return engine::SceneManager::GetActiveScene().name == scene; }, 6,
                                "the duel's scene"));
  ASSERT_TRUE(player->WaitDuelReady());
  EXPECT_EQ(GamingPlane::Instance->networkSniperTop->_enemyHeadImg->texture(), avatar)
      << "the duel's bar shows the avatar matchmaking showed";
  ASSERT_TRUE(player->PlayDuel([] { return 10; }));
  ASSERT_TRUE(player->StepUntil([] { return Settlement::Instance && Settlement::Instance->_networkLeaveBtn &&
                                            Settlement::Instance->_networkLeaveBtn->gameObject()->activeInHierarchy(); },
                                25, "the duel result's buttons"));
  EXPECT_EQ(Settlement::Instance->_networkHead->texture(), avatar) << "and so does the result screen";
  const bool won = data.GetWinNum(true) > data.GetWinNum(false);
  EXPECT_EQ(data.GetCurrentCoinNum(), beforeDuel - 500 + (won ? 1000 : 0));
  EXPECT_EQ(data.NetworkPlayNum(), plays + 1);

  ASSERT_TRUE(player->Click("Button_NetworkLeave"));
  ASSERT_TRUE(player->StepUntil([&] { return player->InLobby(); }, 5, "the lobby"));
  EXPECT_EQ(UIMainController::instance->GetCurrentUIType(), UIType::GameLobby);
  EXPECT_FALSE(GameManager::Instance);
  EXPECT_FALSE(Settlement::Instance);
}

}  // namespace
}  // namespace roundtest
