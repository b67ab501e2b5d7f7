// The level card: its texts in the three languages, the first-card hint, the banner while it is
// open, the start of a level, and the next level's card after a won level.
#include "app/startup/LoadScenesManager.h"
#include "app/windows/UIMainController.h"
#include "app/windows/UIWindowManager.h"
#include "data/ArchiveData.h"
#include "data/GamePlayData.h"
#include "lobby/SingleGameLevel.h"
#include "lobby/SingleLevelButton.h"
#include "lobby/SingleLevelChoose.h"
#include "lobby/SingleLevelContainer.h"
#include "platform/ads/AdService.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Text.h"
#include "tests/lobby/LobbyFixture.h"

namespace {

// Opens a card without going through the map, so the level need not be unlocked. The false keeps
// the card waiting for a press; true would start the level at once.
SingleLevelChoose* OpenCard(int level) {
  UIMainController::instance->HttpPush(UIType::SingleLevelChoose);
  auto* card = UIWindowManager::GetInstance().GetWindow(UIType::SingleLevelChoose)->GetComponent<SingleLevelChoose>();
  card->Init(GamePlayData::Instance().level2LevelInfo.at(level), false);
  return card;
}

// A missing text field yields "(none)", so the comparison fails with a readable message instead of
// a crash.
std::string TextOf(const engine::Ref<engine::ui::Text>& t) { return t ? t->text() : "(none)"; }

}  // namespace

// The same level is opened once per language, so the rows differ only in wording and the numbers
// 6, 24 and 40 have to stay the same.
TEST_F(LobbyTest, TheCardShowsTheLevelInEachLanguage) {
  ASSERT_TRUE(StartInLobby());
  // Level 7: 6 bullets, medals at 24, 32 and 40 points.
  struct Row {
    GameLanguage language;
    std::string title, target, bronze;
  } rows[] = {{GameLanguage::English, "Level 7", "6 bullets", "24 pts"},
              {GameLanguage::Chinese, "第7关", "6发子弹", "24分"},
              {GameLanguage::Arabic, "المستوى 7", "عدد الرصاصات: 6", "24 نقطة"}};
  for (const Row& r : rows) {
    // Set before the card is opened, so that both the push and Init run in this language.
    GamePlayData::Instance().gameLanguage = r.language;
    SingleLevelChoose* card = OpenCard(7);
    EXPECT_EQ(TextOf(card->_playLevelTitleTxt), r.title);
    EXPECT_EQ(TextOf(card->_playTargetTxt), r.target);
    EXPECT_EQ(TextOf(card->_fronzeTxt), r.bronze);
    // Only the number is compared, as the unit after it differs by language. The two digits take
    // one byte each, so cutting at two bytes is right even where the unit is not Latin.
    EXPECT_EQ(TextOf(card->_goldTxt).substr(0, 2), "40");
  }
}

TEST_F(LobbyTest, OnlyTheFirstCardEverShowsItsHintAndTheNextMapHasNone) {
  ASSERT_TRUE(StartInLobby());
  OpenMap();
  // The map has a hint of its own besides the card's, and both are followed here.
  ASSERT_TRUE(SingleGameLevel::instance->_singleLevelContainers[0]->_firstClick->activeSelf());
  ASSERT_TRUE(Click(LevelButton(1)->gameObject()));
  auto* card = Window<SingleLevelChoose>(UIType::SingleLevelChoose);
  EXPECT_TRUE(card->_firstClick->activeSelf());
  // Showing the hint is what stores the mark, before the card is closed or the level played.
  EXPECT_EQ(ArchiveData::GetInstance().GetFirstLevelClickBtnTip(), 1);
  ASSERT_TRUE(Click(card->_closeBtn->gameObject()));
  EXPECT_EQ(DialogTop(), UIType::UnKnown);
  ASSERT_TRUE(Click(LevelButton(1)->gameObject()));
  // The pointer from the first opening is used again: closing the card keeps the window, and the
  // second opening shows the same object.
  EXPECT_FALSE(card->_firstClick->activeSelf());
  // A new lobby builds a new map, without the hint.
  LoadScenesManager::Instance().LoadScene("Lobby");
  // Lets the scene change finish before the map is opened in the new lobby.
  harness->Step(2);
  OpenMap();
  // This map object has never shown a hint, so only the stored mark can keep it hidden.
  EXPECT_FALSE(SingleGameLevel::instance->_singleLevelContainers[0]->_firstClick->activeSelf());
}

TEST_F(LobbyTest, PlayStartsTheLevelAndTheBannerGoesWithTheCard) {
  ASSERT_TRUE(StartInLobby());
  // The banner loads over several frames, and without this wait the visibility check below could
  // run before there is anything to show.
  StepUntil([] { return ads::AdService::Instance().bannerLoaded(); });
  OpenMap();
  ASSERT_TRUE(Click(LevelButton(1)->gameObject()));
  EXPECT_TRUE(ads::AdService::Instance().bannerVisible()) << "the banner shows while the card is open";
  auto* card = Window<SingleLevelChoose>(UIType::SingleLevelChoose);
  ASSERT_TRUE(Click(card->_closeBtn->gameObject()));
  EXPECT_FALSE(ads::AdService::Instance().bannerVisible());
  ASSERT_TRUE(Click(LevelButton(1)->gameObject()));
  // Put in place before Play is pressed, so that the press loads the small fixture scene.
  UseFixtureLevelScenes();
  // A non-zero score is planted so that the 0 read after the start proves a reset and not just an
  // untouched default.
  GamePlayData::Instance().SelfOneBulletShootScore = 9;
  ASSERT_TRUE(Click(card->_playBtn->gameObject()));
  // The scene change takes effect with the next frame, so the active scene is read only after this
  // step.
  harness->Step();
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "Scene1");
  EXPECT_EQ(GamePlayData::Instance().GetGameMode(), GameMode::Single);
  EXPECT_EQ(GamePlayData::Instance().TargetLocalLevelIndex(), 1);
  EXPECT_EQ(GamePlayData::Instance().SelfOneBulletShootScore, 0) << "the round scores start again";
  EXPECT_FALSE(ads::AdService::Instance().bannerVisible()) << "leaving the lobby hides the banner";
}

TEST_F(LobbyTest, ACardAskedToStartAtOncePlaysTheLevelAsAChallenge) {
  ASSERT_TRUE(StartInLobby());
  UseFixtureLevelScenes();
  UIMainController::instance->HttpPush(UIType::SingleLevelChoose);
  // With true, Init starts the level itself: no button is pressed, and the mode becomes
  // ChallengeMode where the play button gives Single.
  Window<SingleLevelChoose>(UIType::SingleLevelChoose)->Init(GamePlayData::Instance().level2LevelInfo.at(1), true);
  harness->Step();
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "Scene1");
  EXPECT_EQ(GamePlayData::Instance().GetGameMode(), GameMode::ChallengeMode);
}
