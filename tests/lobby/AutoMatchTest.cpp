// Matchmaking between the duel carousel and the duel: the wait, the opponent (recorded, made up,
// or made up by the window when no pool answers), the bet taken as the opponent shows, the pot,
// the scene load, and leaving without paying, also while the pool is still being read.
#include "app/windows/UIMainController.h"
#include "data/GamePlayData.h"
#include "lobby/ClassicLevelChoose.h"
#include "match/AutoMatch.h"
#include "match/MatchManager.h"
#include "match/MatchPlayerInfo.h"
#include "match/NetworkMatchPlayerInfo.h"
#include "platform/cloud/Database.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/RawImage.h"
#include "platform/engine/ui/Text.h"
#include "social/PersonaLoomManager.h"
#include "tests/lobby/LobbyFixture.h"

namespace {

AutoMatch* Matchmaking() { return AutoMatch::instance.get(); }
GamePlayData& Data() { return GamePlayData::Instance(); }

class AutoMatchTest : public LobbyTest {
 protected:
  /// Opens matchmaking on card `card` (1 costs 500) with `coins`; at level 12 the player signs in.
  void Open(int card, int coins, bool online = false) {
    if (online) SetProgress(12);
    engine::Prefs::SetInt("ClassicLevelIndex", card);
    engine::Prefs::SetInt("CurrentCoinNum", coins);
    ASSERT_TRUE(StartInLobby());
    UIMainController::instance->Push(UIType::ClassicLevelChoose);
    harness->Step();
    ClassicLevelChoose::instance->ChooseCurrentItem(Data().classicLevelInfoList[std::size_t(card - 1)]);
    ASSERT_EQ(DialogTop(), UIType::AutoMatch);
    ASSERT_NE(Matchmaking(), nullptr);
  }
  /// Runs until the opponent shows.
  void UntilFound() {
    ASSERT_TRUE(StepUntil([] { return Matchmaking()->phase() == AutoMatch::Phase::Found; }, 600));
  }
  std::string Text(const engine::Ref<engine::ui::Text>& t) const { return t->text(); }
};

TEST_F(AutoMatchTest, LeavingBeforeTheWaitEndsTakesNoCoins) {
  Open(1, 1000);
  harness->Advance(2.0);
  EXPECT_EQ(Matchmaking()->phase(), AutoMatch::Phase::Searching);
  EXPECT_TRUE(Data().GetSelfMatchPlayerInfo());
  ASSERT_TRUE(Click(Matchmaking()->_leaveRoomBtn->gameObject()));
  harness->Step();
  EXPECT_EQ(DialogTop(), UIType::UnKnown);
  EXPECT_EQ(MainTop(), UIType::ClassicLevelChoose);
  EXPECT_EQ(Data().GetCurrentCoinNum(), 1000);
  EXPECT_FALSE(Data().GetSelfMatchPlayerInfo());
  EXPECT_FALSE(Data().matchNetworkPlayerInfo);
  harness->Advance(6.0);
  EXPECT_EQ(Data().GetCurrentCoinNum(), 1000) << "the search it left never comes back";
}

TEST_F(AutoMatchTest, AMadeUpOpponentWhenSignedOutAndTheBetTakenAsItShows) {
  Open(1, 1000);
  PersonaLoomManager::Instance()->ReportLogOut();
  AutoMatch* w = Matchmaking();
  const float wait = w->_matchWaitTime;
  EXPECT_GE(wait, 3.f);
  EXPECT_LE(wait, 5.f);
  EXPECT_EQ(Text(w->_totalReardNumTxt_Gray), "1,000");
  EXPECT_EQ(Text(w->_selfCostAssetNumTxt), "500");
  EXPECT_EQ(Text(w->_networkPlayerName), "");
  harness->Advance(wait - 0.1);
  EXPECT_EQ(w->phase(), AutoMatch::Phase::Searching);
  EXPECT_EQ(Data().GetCurrentCoinNum(), 1000);
  UntilFound();
  // The name shows and the bet goes in the same frame.
  const std::string name = Text(w->_networkPlayerName);
  EXPECT_EQ(Data().GetCurrentCoinNum(), 500);
  ASSERT_EQ(name.size(), 15u) << name;
  EXPECT_EQ(name.rfind("Player", 0), 0u);
  auto enemy = Data().matchNetworkPlayerInfo;
  ASSERT_TRUE(enemy && enemy->playerData);
  EXPECT_EQ(enemy->playerData->Score.size(), 4u);
  EXPECT_TRUE(enemy->isAI);
  EXPECT_FALSE(enemy->commitAfterPlay);
  EXPECT_FALSE(w->_leaveRoomBtn->gameObject()->activeSelf());

  // The pot counts up to 1,000 while the stakes run down to 0; the scene loads 4.2 s after.
  harness->Advance(1.5);
  EXPECT_EQ(Text(w->_totalRewardNumTxt_White), "1,000");
  EXPECT_EQ(Text(w->_selfCostAssetNumTxt), "0");
  EXPECT_EQ(Text(w->_networkCostAssetNumTxt), "0");
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "Lobby");
  ASSERT_TRUE(StepUntil([] { return engine::SceneManager::GetActiveScene().name == "Scene1"; }, 400));
  EXPECT_EQ(Data().GetCurrentCoinNum(), 500);
}

TEST_F(AutoMatchTest, ASecondOpeningWaitsAsLongAsTheFirst) {
  Open(1, 2000);
  PersonaLoomManager::Instance()->ReportLogOut();
  const float wait = Matchmaking()->_matchWaitTime;
  ASSERT_TRUE(Click(Matchmaking()->_leaveRoomBtn->gameObject()));
  harness->Step();
  ClassicLevelChoose::instance->ChooseCurrentItem(Data().classicLevelInfoList[0]);
  EXPECT_EQ(Matchmaking()->_matchWaitTime, wait);
  harness->Advance(wait - 0.1);
  EXPECT_EQ(Matchmaking()->phase(), AutoMatch::Phase::Searching);
  harness->Advance(0.2);
  EXPECT_EQ(Matchmaking()->phase(), AutoMatch::Phase::Found);
}

TEST_F(AutoMatchTest, ARecordedOpponentFromThePoolAndALateAnswerDropped) {
  Open(1, 1000, true);
  ASSERT_TRUE(StepUntil([] { return PersonaLoomManager::Instance()->IsUserLogined(); }));
  auto put = cloud::Database::DefaultInstance()->GetReference("Match_Bet_500/20260101000000_peer").SetValueAsync(
      cloud::Variant(R"({"DisplayName":"Hawkeye","AvatarUrl":"","Score":[10,9,11],"Bet":500})"));
  ASSERT_TRUE(StepUntil([&] { return put->isDone(); }));

  // Leaving while the pool is read: the answer that comes takes nothing and loads nothing.
  AutoMatch* w = Matchmaking();
  auto db = cloud::Database::DefaultInstance();
  db->faults().Set(cloud::DatabaseOperation::Get, cloud::Fault::Hang(1));
  ASSERT_TRUE(StepUntil([&] { return w->phase() == AutoMatch::Phase::Requesting; }, 600));
  ASSERT_TRUE(Click(w->_leaveRoomBtn->gameObject()));
  ASSERT_EQ(db->heldCount(), 1u);
  db->ReleaseHeld();
  harness->Advance(6.0);
  EXPECT_EQ(Data().GetCurrentCoinNum(), 1000);
  EXPECT_FALSE(Data().matchNetworkPlayerInfo);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "Lobby");

  ClassicLevelChoose::instance->ChooseCurrentItem(Data().classicLevelInfoList[0]);
  UntilFound();
  EXPECT_EQ(Text(w->_networkPlayerName), "Hawkeye");
  auto enemy = Data().matchNetworkPlayerInfo;
  ASSERT_TRUE(enemy);
  EXPECT_EQ(enemy->playerDataKey, "20260101000000_peer");
  EXPECT_TRUE(enemy->commitAfterPlay);
  EXPECT_EQ(enemy->playerData->Score, (std::vector<int>{10, 9, 11}));
  // No avatar address: the placeholder shows within 0.3 to 1.5 s.
  EXPECT_EQ(w->_networkHeadRawImg->texture(), nullptr);
  harness->Advance(1.6);
  EXPECT_NE(w->_networkHeadRawImg->texture(), nullptr);
}

}  // namespace
