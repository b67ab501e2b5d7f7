// The first lobby screen after a round: the map with the next level's card after a won level, the
// details of the challenge just played when back from one.
#include <memory>

#include "app/startup/LoadScenesManager.h"
#include "app/utility/AppText.h"
#include "app/windows/UIMainController.h"
#include "data/GamePlayData.h"
#include "lobby/SingleLevelChoose.h"
#include "match/GlobalChallengeMatchDetailsPlane.h"
#include "match/MatchSummary.h"
#include "platform/engine/ui/Text.h"
#include "tests/lobby/LobbyFixture.h"

// The stored current level is already 5 while the level just played is 4, which is the state a win
// leaves behind. The flag has to be set before the scene loads, because the reloaded lobby acts on
// it.
TEST_F(LobbyTest, AfterAWonLevelTheMapOpensWithTheNextLevelsCard) {
  SetProgress(5);
  ASSERT_TRUE(StartInLobby());
  GamePlayData& d = GamePlayData::Instance();
  d.SetTargetLocalLevelIndex(4);
  d.isGoNextLevel = true;
  LoadScenesManager::Instance().LoadScene("Lobby");
  harness->Step(2);
  EXPECT_EQ(MainTop(), UIType::SingeGameLevel);
  ASSERT_EQ(DialogTop(), UIType::SingleLevelChoose);
  auto* card = Window<SingleLevelChoose>(UIType::SingleLevelChoose);
  EXPECT_EQ(card->_localLevelInfo.levelIndex, 5);
  EXPECT_EQ(card->_playLevelTitleTxt->text(), "Level 5");
  // The flag is used up, so a later return to the lobby does not open the card again.
  EXPECT_FALSE(d.isGoNextLevel);
}

// The flag and the match summary go in together before the reload: one asks for the details
// window, the other is what it shows.
TEST_F(LobbyTest, BackFromAChallengeTheLobbyOpensItsDetails) {
  SetProgress(8);
  ASSERT_TRUE(StartInLobby());
  GamePlayData& d = GamePlayData::Instance();
  auto summary = std::make_shared<MatchSummary>();
  summary->MatchId = "m-global-1";
  d.SetIsOffline(false);
  d.isBackFromChallenge = true;
  d.backChallengeMatch = summary;
  LoadScenesManager::Instance().LoadScene("Lobby");
  harness->Step(2);
  ASSERT_EQ(MainTop(), UIType::GlobalChallengeMatchDetailsPlane);
  auto* details = GlobalChallengeMatchDetailsPlane::instance.get();
  ASSERT_NE(details, nullptr);
  // Both sides are pointers, so this asks for the very same summary, not an equal copy.
  EXPECT_EQ(details->matchSummaryData, summary);
  EXPECT_EQ(details->matchName, AppText(57) + "1");
  EXPECT_FALSE(d.isBackFromChallenge);
  // The summary is let go along with the flag, so the next lobby start begins without a challenge
  // to show.
  EXPECT_EQ(d.backChallengeMatch, nullptr);
}
