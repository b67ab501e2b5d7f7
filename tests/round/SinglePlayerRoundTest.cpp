// Single-player levels played by the scripted player: medals and their coins, replays, lost games,
// the distance markers, props, leaving, the background, the last bullet, cancelled aims, shots into
// nothing, and an end that cannot run twice.
#include <algorithm>
#include <vector>

#include "app/events/EventDispatcher.h"
#include "app/events/EventStringEnum.h"
#include "app/windows/UIGameController.h"
#include "app/windows/UIMainController.h"
#include "app/windows/UIWindowManager.h"
#include "lobby/SingleLevelChoose.h"
#include "data/ArchiveData.h"
#include "data/GamePlayData.h"
#include "platform/engine/DateTime.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Objects.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Transform.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/TestPointer.h"
#include "platform/engine/ui/Text.h"
#include "round/CircleHitTarget.h"
#include "round/FireGameManager.h"
#include "round/GameManager.h"
#include "round/GamingPlane.h"
#include "round/GunBullet.h"
#include "round/GunFireControl.h"
#include "round/LandMarks.h"
#include "round/LocalPlayer.h"
#include "round/LocalSniperTop.h"
#include "round/Settlement.h"
#include "tests/round/driver/RoundFixture.h"

namespace roundtest {
namespace {

// Whole rounds are played through a scripted player, then compared with the stored progress and
// coins, the texts on screen and the window stacks. Saved progress is prepared before a level is
// entered; shots then use up the bullets until the game state is End, and the result screen
// follows some time later, so tests wait for it before they read it. Balances are read before the
// event under test and compared as differences, which keeps the starting amount out of the checks.
// The small helpers here turn markers, windows and visibility into plain values.
int ShownMarkers() {
  LandMarks* marks = LandMarks::instace.get();
  // Markers up to the current distance are shown together, so the highest visible one is that
  // distance. The result is 0 when none is visible.
  int highest = 0;
  for (auto& [n, t] : marks->_leftLandMarks)
    if (t->gameObject()->activeSelf()) highest = std::max(highest, n);
  return highest;
}

// Repeats are counted, so a window opened twice gives 2. A look at the top window alone would miss
// that.
int Pushed(UIType type) {
  auto& stack = UIGameController::instance->windowStack;
  return int(std::count(stack.begin(), stack.end(), type));
}

// An object inside a hidden parent counts as not shown, even if it is active itself. A null
// pointer also gives false, so tests can ask about parts that may not exist.
bool Shown(const engine::GameObject* go) { return go && go->activeInHierarchy(); }
bool Shown(const engine::Ref<engine::GameObject>& go) { return go && go->activeInHierarchy(); }
template <class T>
bool Shown(const engine::Ref<T>& c) {
  // This looks at the component's object, not at whether the component itself is enabled.
  return c && c->gameObject()->activeInHierarchy();
}

class SinglePlayerRoundTest : public RoundTest {
 protected:
  /// Medals already won on the first levels, so level `n` is the current one.
  void ClearedUpTo(int n) {
    std::string medals;
    // One "1" for each level before n, joined by underscores: n = 3 gives "1_1". The loop stops
    // before n because that level has not been won yet. Call this before the level is entered.
    for (int i = 1; i < n; ++i) medals += (i > 1 ? "_" : "") + std::string("1");
    engine::Prefs::SetString("SingleLevelStarState", medals);
    engine::Prefs::SetInt("LocalLevelIndex", n);
  }
  // Spends the remaining bullets without changing the score and does nothing if the game is
  // already over. A failed ASSERT leaves just this helper, not the test that called it, so the
  // caller's later checks still run.
  void ShootAllMisses() {
    while (player->game() && player->game()->CurrentGameState() != GameState::End) ASSERT_TRUE(player->ShootRing(0));
  }
};

// Three tens reach the gold score of 30 exactly with two of five bullets left. Those two are spent
// as misses, so the medal rests on the first three shots.
TEST_F(SinglePlayerRoundTest, GoldOnTheCurrentLevelPaysThreeThousandAndOpensTheNextLevel) {
  ASSERT_TRUE(player->ReachLobby());
  ASSERT_TRUE(player->OpenLevelFromTheMap(1));
  ASSERT_TRUE(player->WaitRoundReady());
  GamePlayData& data = GamePlayData::Instance();
  int coins = data.GetCurrentCoinNum();
  for (int i = 0; i < 3; ++i) {
    ShotReport shot;
    ASSERT_TRUE(player->ShootRing(10, 0, &shot)) << "shot " << i + 1;
    EXPECT_EQ(shot.delta(), 10) << "shot " << i + 1;
  }
  EXPECT_EQ(GamingPlane::Instance->_localSniperTop->_nowScoreTxt->text(), "30/30");
  EXPECT_EQ(GamingPlane::Instance->_localSniperTop->_totalBulletNumTxt->text(), "2/5");
  ShootAllMisses();
  ASSERT_TRUE(player->WaitResultScreen());
  Settlement* result = Settlement::Instance.get();
  EXPECT_EQ(result->_txtScore->text(), "30");
  EXPECT_TRUE(Shown(result->_txtWin));
  EXPECT_EQ(result->_txtCoinReward->text(), "3000");
  // The balance itself is checked as well as the text, since the screen could show a reward that
  // was never paid.
  EXPECT_EQ(data.GetCurrentCoinNum(), coins + 3000);
  EXPECT_EQ(data.CurrentSingleLevel(), 2);
  EXPECT_EQ(data.SingleLevelStarState(), "1") << "gold stored for level 1";
  EXPECT_EQ(engine::Prefs::GetInt("LocalLevelIndex", 0), 2);
  ASSERT_TRUE(player->Click("Button_Next"));
  ASSERT_TRUE(player->StepUntil([&] { return player->InLobby(); }, 5, "the lobby"));
  // After a win the lobby opens on the level map with the level card above it, held in a separate
  // stack.
  EXPECT_EQ(UIMainController::instance->windowStack, std::vector<UIType>{UIType::SingeGameLevel});
  EXPECT_EQ(UIMainController::instance->httpWindowStack, std::vector<UIType>{UIType::SingleLevelChoose});
  // The window comes back as a general type. The cast gives null for a different window, and the
  // ASSERT stops the test before the card is read.
  auto* card = dynamic_cast<SingleLevelChoose*>(UIWindowManager::GetInstance().GetWindow(UIType::SingleLevelChoose));
  ASSERT_TRUE(card);
  EXPECT_EQ(card->_localLevelInfo.levelIndex, 2) << "the next level's card is filled";
}

// A current level above 1 makes the game on level 1 a replay, which changes the pay but not the
// medal.
struct MedalCase {
  const char* name;
  int current;             // the current level before the game
  std::vector<int> rings;  // the shots on level 1 (bronze 18, silver 24, gold 30)
  const char* medal;
  // The expected gain, not the balance after the game.
  int coins;
};

// The parameter interface is mixed in by itself because the fixture already derives from the
// framework's Test class; TestWithParam would bring in a second copy of that base.
class MedalTest : public SinglePlayerRoundTest, public ::testing::WithParamInterface<MedalCase> {};

TEST_P(MedalTest, MedalsFollowTheScoreAndAReplayPaysATenth) {
  const MedalCase& c = GetParam();
  ClearedUpTo(c.current);
  EnterLevel(1);
  GamePlayData& data = GamePlayData::Instance();
  int coins = data.GetCurrentCoinNum();
  for (int ring : c.rings) ASSERT_TRUE(player->ShootRing(ring));
  ShootAllMisses();
  ASSERT_TRUE(player->WaitResultScreen());
  EXPECT_EQ(Settlement::Instance->GetWinMedalName(), c.medal);
  EXPECT_EQ(data.GetCurrentCoinNum(), coins + c.coins);
  // From current level 1 a medal moves on to 2. From 3 the maximum stays 3, so replaying level 1
  // neither advances nor sets back the progress.
  EXPECT_EQ(data.CurrentSingleLevel(), std::max(c.current, 2)) << "a replay never advances";
}

// The first two cases land exactly on a limit: 10 + 8 = 18 is bronze and 10 + 7 + 7 = 24 is
// silver, so reaching a limit is enough. The replays pay a tenth, 300 for 3000 and 200 for 2000.
// The names become part of the test names, so they have to stay letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Level1, MedalTest,
                         ::testing::Values(MedalCase{"ExactlyBronze", 1, {10, 8}, "BronzeMedal", 1000},
                                           MedalCase{"ExactlySilver", 1, {10, 7, 7}, "SilverMedal", 2000},
                                           MedalCase{"GoldReplayed", 3, {10, 10, 10}, "GoldMedal", 300},
                                           MedalCase{"SilverReplayed", 3, {10, 7, 7}, "SilverMedal", 200}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SinglePlayerRoundTest, ALostGamePaysNothingAndOffersNoVideo) {
  EnterLevel(1);
  GamePlayData& data = GamePlayData::Instance();
  int coins = data.GetCurrentCoinNum();
  // Nine points stay below the 18 needed for bronze, so the game is lost even though one shot
  // scored.
  ASSERT_TRUE(player->ShootRing(9));
  ShootAllMisses();
  ASSERT_TRUE(player->WaitResultScreen());
  Settlement* result = Settlement::Instance.get();
  EXPECT_TRUE(Shown(result->_txtLose));
  EXPECT_FALSE(Shown(result->_txtCoinReward));
  EXPECT_FALSE(Shown(result->_doubleRewardBtn)) << "nothing was paid, so nothing can be doubled";
  EXPECT_TRUE(Shown(result->_txtContinue));
  EXPECT_EQ(data.GetCurrentCoinNum(), coins);
  EXPECT_EQ(data.CurrentSingleLevel(), 1);
  EXPECT_EQ(data.SingleLevelStarState(), "");
  ASSERT_TRUE(player->Click("Button_Next"));
  ASSERT_TRUE(player->StepUntil([&] { return player->InLobby(); }, 5, "the lobby"));
  EXPECT_EQ(UIMainController::instance->httpWindowStack, std::vector<UIType>{}) << "no next card after a loss";
}

TEST_F(SinglePlayerRoundTest, AWatchedVideoPaysTheMedalAgainAndAFailedOneExplains) {
  EnterLevel(1);
  GamePlayData& data = GamePlayData::Instance();
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(player->ShootRing(10));
  ShootAllMisses();
  ASSERT_TRUE(player->WaitResultScreen());
  // Read after the medal has been paid, so the wait below ends on the video's own 3000. The reward
  // text shows both payments together, 6000.
  int coins = data.GetCurrentCoinNum();
  ASSERT_TRUE(player->Click("Button_DoubleRewardSingle"));
  ASSERT_TRUE(player->StepUntil([&] { return data.GetCurrentCoinNum() == coins + 3000; }, 5, "the video's coins"));
  EXPECT_EQ(Settlement::Instance->_txtCoinReward->text(), "6000");
  EXPECT_EQ(UIGameController::instance->GetCurrentUIType(), UIType::RecieveRewardPlane);
  // The button appears some time after its window is opened, so a click straight away could find
  // nothing to press.
  ASSERT_TRUE(player->StepUntil([&] { return Shown(engine::GameObject::Find("Button_Sure")); }, 2, "the OK button"));
  ASSERT_TRUE(player->Click("Button_Sure"));
  // No video to show: the dialog says so, nothing is paid.
  Settlement::Instance->ShowRewardVideoResult(AdsState::Failed);
  harness->Step();
  EXPECT_EQ(UIGameController::instance->GetCurrentUIType(), UIType::CommonSecondLevelMenu);
  EXPECT_EQ(data.GetCurrentCoinNum(), coins + 3000);
}

TEST_F(SinglePlayerRoundTest, EachShotThatReachesATargetMovesTheMarkersToTheNextDistance) {
  EnterLevel(7);  // three rings at three depths, distances 30, 40, 50
  EXPECT_EQ(ShownMarkers(), 30);
  ASSERT_TRUE(player->ShootRing(8, 0));
  EXPECT_EQ(ShownMarkers(), 40);
  // This shot scores 0 yet moves the markers on: what counts is reaching the target, not the
  // points.
  ASSERT_TRUE(player->ShootRing(0, 1)) << "the face outside the rings is still the target";
  EXPECT_EQ(ShownMarkers(), 50);
  ASSERT_TRUE(player->ShootRing(10, 2));
  EXPECT_EQ(ShownMarkers(), 50) << "past the last distance the markers stay";
  // A shot into the backstop reaches no target: the index stays.
  int index = player->game()->_localDistanceIndex;
  ASSERT_TRUE(player->ShootAt({8, 1.2f, 38}));
  EXPECT_EQ(player->game()->_localDistanceIndex, index);
}

TEST_F(SinglePlayerRoundTest, PropsAreUsedFromStockOrBoughtWithDiamonds) {
  GamePlayData& data = GamePlayData::Instance();
  ClearedUpTo(8);
  EnterLevel(8);  // a silhouette, 7 bullets, wind 0.2 to 0.6
  GamingPlane* screen = GamingPlane::Instance.get();
  GameManager* gm = player->game();
  data.SetNoWindPropNum(1);
  data.SetAddBulletPropNum(1);
  // The stock was changed directly in the data, so the buttons have to be brought up to date
  // before they can be tapped.
  screen->UpdatePropBtnState();
  // Without wind at the start, the zero expected after the prop would prove nothing.
  ASSERT_GT(gm->windPower2UI, 0);
  ASSERT_TRUE(Shown(screen->_noWindBtn));

  // From stock: the wind goes, the bullets grow.
  ASSERT_TRUE(player->Click("Button_NoWind"));
  EXPECT_EQ(gm->windPower2UI, 0);
  EXPECT_EQ(gm->selfPlayer->gunFireInstance->WindPower(), engine::Vector3(0));
  EXPECT_EQ(data.NoWindPropNum(), 0);
  EXPECT_FALSE(Shown(screen->_noWindBtn));
  ASSERT_TRUE(player->Click("Button_Big"));
  // The prop adds two bullets: 7 + 2 = 9. The text keeps the level's own 7 as the total, hence
  // "9/7".
  EXPECT_EQ(gm->BulletNum(), 9);
  EXPECT_EQ(screen->_localSniperTop->_totalBulletNumTxt->text(), "9/7");
  EXPECT_FALSE(Shown(screen->_addBulletBtn)) << "one add-bullet prop a shot";

  // None left: a tap buys an offer with diamonds and shows the reward.
  ASSERT_TRUE(player->ShootFigure(10));
  screen->UpdatePropBtnState();
  ASSERT_TRUE(Shown(screen->_addBulletBtn));
  auto offer = screen->_addBulletProp;
  // One diamond more than the price makes the purchase possible and leaves exactly 1, which is too
  // little for the second attempt below.
  data.SetCurrentDiamondNum(int(offer->price) + 1);
  ASSERT_TRUE(player->Click("Button_Big"));
  EXPECT_EQ(data.AddBulletPropNum(), offer->soldNum);
  EXPECT_EQ(data.GetCurrentDiamondNum(), 1);
  EXPECT_EQ(UIGameController::instance->GetCurrentUIType(), UIType::RecieveRewardPlane);
  // Closes the reward window, so the next window check can see the dialog and the tap can reach
  // the button.
  UIGameController::instance->Pop();

  // Too few diamonds: the dialog, nothing changes.
  data.SetAddBulletPropNum(0);
  screen->UpdatePropBtnState();
  ASSERT_TRUE(player->Click("Button_Big"));
  EXPECT_EQ(UIGameController::instance->GetCurrentUIType(), UIType::CommonSecondLevelMenu);
  EXPECT_EQ(data.AddBulletPropNum(), 0);
  EXPECT_EQ(data.GetCurrentDiamondNum(), 1);
}

TEST_F(SinglePlayerRoundTest, PropsCannotBeSpentOnAFinishedGame) {
  EnterLevel(1);
  GamePlayData& data = GamePlayData::Instance();
  data.SetAddBulletPropNum(2);
  ShootAllMisses();
  GamingPlane* screen = GamingPlane::Instance.get();
  EXPECT_FALSE(Shown(screen->_addBulletBtn));
  // The button is hidden and cannot be tapped, so its handler is called directly. The handler has
  // to refuse by itself: the stock stays at 2 and the bullets at 0.
  screen->OnClickAddBulletBtn();
  EXPECT_EQ(data.AddBulletPropNum(), 2);
  EXPECT_EQ(player->game()->BulletNum(), 0);
}

TEST_F(SinglePlayerRoundTest, QuittingMidRoundGoesToTheLobbyWithNothingPaid) {
  EnterLevel(1);
  GamePlayData& data = GamePlayData::Instance();
  int coins = data.GetCurrentCoinNum();
  ASSERT_TRUE(player->ShootRing(10));
  // Leaving asks first. The round goes on until the dialog is confirmed, and the ten already
  // scored earns nothing.
  ASSERT_TRUE(player->Click("Button_Leave"));
  EXPECT_EQ(UIGameController::instance->GetCurrentUIType(), UIType::CommonSecondLevelMenu);
  ASSERT_TRUE(player->Click("Button_Sure"));
  ASSERT_TRUE(player->StepUntil([&] { return player->InLobby(); }, 3, "the lobby"));
  EXPECT_EQ(data.GetCurrentCoinNum(), coins);
  EXPECT_EQ(data.CurrentSingleLevel(), 1);
  EXPECT_FALSE(GameManager::Instance) << "the round is gone with its scene";
}

class BackgroundTest : public SinglePlayerRoundTest {
 protected:
  void SetUp() override {
    SinglePlayerRoundTest::SetUp();
    // A fixed starting time makes the time away exactly what the tests add, which the check at 15
    // seconds depends on.
    engine::Clock::Set(engine::DateTime(2024, 5, 1, 12, 0, 0, 0, engine::DateTimeKind::Utc));
  }
  /// The app goes to the background for `seconds`, then comes back.
  void Away(double seconds) {
    // The clock has to move between the pause and the return, or the absence would measure as
    // zero. The step afterwards lets the game react before the test looks.
    engine::Engine::Get().SetPaused(true);
    engine::Clock::Advance(seconds);
    engine::Engine::Get().SetPaused(false);
    harness->Step();
  }
};

TEST_F(BackgroundTest, OnlineMoreThanFifteenSecondsAwayOffersOnlyTheWayBack) {
  // Set before the level is entered, and the ASSERT below confirms that the game really counts as
  // online. Without it the test would follow the offline rule.
  engine::Prefs::SetInt("DeservedOnline", 1);
  EnterLevel(1);
  ASSERT_FALSE(GamePlayData::Instance().IsOffline());
  Away(15);
  EXPECT_FALSE(player->game()->isMiddleLeaveTheGame) << "exactly 15 s keeps the game";
  // The limit is strict: 15 seconds keeps the game and 16 ends it. The two absences are measured
  // separately and not added up.
  Away(16);
  EXPECT_TRUE(player->game()->isMiddleLeaveTheGame);
  EXPECT_EQ(UIGameController::instance->GetCurrentUIType(), UIType::CommonSecondLevelMenu);
  ASSERT_TRUE(player->Click("Button_Sure"));
  ASSERT_TRUE(player->StepUntil([&] { return player->InLobby(); }, 3, "the lobby"));
}

TEST_F(BackgroundTest, OfflineTheGameWaitsHoweverLongTheAppWasAway) {
  EnterLevel(1);
  ASSERT_TRUE(GamePlayData::Instance().IsOffline());
  Away(120);
  EXPECT_FALSE(player->game()->isMiddleLeaveTheGame);
  EXPECT_EQ(UIGameController::instance->GetCurrentUIType(), UIType::UnKnown);
  ASSERT_TRUE(player->ShootRing(10));
}

// The finger is never lifted here. Pausing alone has to release the shot, so the bullet is checked
// before the app comes back, and it lands after play resumes.
TEST_F(BackgroundTest, GoingAwayWithTheAimReadyFiresTheShot) {
  EnterLevel(1);
  engine::ui::TestPointer::Down(ScriptedPlayer::AimingAreaPoint());
  ASSERT_TRUE(player->StepUntil([&] { return player->game()->_isCanFire; }, 3, "the aim"));
  player->AimAt(ScriptedPlayer::RingPoint(*player->Ring(), 10));
  engine::Engine::Get().SetPaused(true);
  EXPECT_TRUE(player->game()->currentFireBullet) << "the shot left as the app went away";
  engine::Engine::Get().SetPaused(false);
  ASSERT_TRUE(player->WaitNextShot());
  EXPECT_EQ(player->game()->TotalHittedRingNumber(), 10);
}

TEST_F(SinglePlayerRoundTest, TheLastBulletIsChasedInSlowMotionToItsTarget) {
  EnterLevel(1);
  // Four misses of five bullets leave the last one, and that is what starts the chase.
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(player->ShootRing(0));
  GameManager* gm = player->game();
  GunFireControl* gun = gm->selfPlayer->gunFireInstance.get();
  engine::ui::TestPointer::Down(ScriptedPlayer::AimingAreaPoint());
  ASSERT_TRUE(player->StepUntil([&] { return gm->_isCanFire; }, 3, "the aim"));
  player->AimAt(ScriptedPlayer::RingPoint(*player->Ring(), 10));
  // Taken before the release, so the chase camera's height can be compared with the place the shot
  // starts from.
  engine::Vector3 muzzle = gun->_firePositionTrans->position();
  engine::ui::TestPointer::Up(ScriptedPlayer::AimingAreaPoint());
  ASSERT_TRUE(gun->currentFireBullet);
  EXPECT_TRUE(gun->IsLAstBulletFire());
  float full = GunFireControl::BulletSpeed(gm->selfPlayer.get());
  // The full speed is kept apart from the bullet's current speed, which starts far lower and is
  // raised during the chase. At a full speed of 20 the launch is about 0.2, and the bound of 1
  // leaves room for a step of speeding up.
  EXPECT_FLOAT_EQ(gun->currentBulletOrginalSpeed, full);
  EXPECT_LT(gun->currentFireBullet->moveSpeed, full / 20) << "launched at a hundredth of its speed (and a step on)";
  EXPECT_NEAR(gun->_followBulletMoveCamera->transform()->position().y, muzzle.y + 3, 0.5);
  EXPECT_TRUE(gun->_followBulletMoveCamera->enabled());
  // The chase speeds the bullet up; it lands, scores and ends the game.
  harness->Advance(1.0);
  ASSERT_TRUE(gun->currentFireBullet);
  EXPECT_GT(gun->currentFireBullet->moveSpeed, full / 4);
  ASSERT_TRUE(player->WaitNextShot());
  EXPECT_EQ(gm->TotalHittedRingNumber(), 10);
  EXPECT_EQ(gm->CurrentGameState(), GameState::End);
}

TEST_F(SinglePlayerRoundTest, ACancelledAimUsesNoBullet) {
  EnterLevel(1);
  GameManager* gm = player->game();
  engine::Vector2 finger = ScriptedPlayer::AimingAreaPoint();
  // Let go before the rifle is up.
  engine::ui::TestPointer::Down(finger);
  // At 0.4 seconds the aim is not ready yet, so letting go cancels instead of firing. The player
  // returns to Prepare within the next 0.6 seconds.
  harness->Advance(0.4);
  engine::ui::TestPointer::Up(finger);
  EXPECT_EQ(gm->selfPlayer->playerState(), PlayerState::Cancel);
  harness->Advance(0.6);
  EXPECT_EQ(gm->selfPlayer->playerState(), PlayerState::Prepare);
  EXPECT_EQ(gm->BulletNum(), 5);
  EXPECT_FALSE(gm->currentFireBullet);
  // With the aim ready, letting go on the cancel strip cancels too; the range hidden behind the
  // scope's surround meanwhile is drawn again.
  engine::Camera* scene = gm->selfPlayer->GetComponent<GunFireControl>()->_sceneCamera.get();
  // Kept for comparison, since the mask drops to 0 while the scope covers the view and has to
  // return to exactly this value.
  const int sceneLayers = scene->cullingMask();
  engine::ui::TestPointer::Down(finger);
  ASSERT_TRUE(player->StepUntil([&] { return gm->_isCanFire; }, 3, "the aim"));
  ASSERT_TRUE(Shown(GamingPlane::Instance->_cancellShoot));
  harness->Advance(0.3);
  EXPECT_EQ(scene->cullingMask(), 0) << "the surround covers the scene camera's picture";
  // The rifle is drawn only in the box of the surround's clear hole, 600 of its 1600 units across.
  engine::Camera* gun = gm->selfPlayer->GetComponent<GunFireControl>()->_gunCamera.get();
  // The rectangle is in fractions of the screen, where (0, 0, 1, 1) is all of it. It must be
  // clearly smaller than the screen yet hold the whole clear hole.
  const engine::Rect box = gun->scissorRect();
  EXPECT_LT(box.width * box.height, 0.6f);
  engine::Transform* surround = gm->selfPlayer->GetComponent<GunFireControl>()->_sniperMask->transform()->GetChild(0);
  // The hole's radius is 300 units, half of its 600. Its four outermost points are taken to screen
  // fractions, and a box that missed one of them would cut off part of the visible rifle.
  for (auto [x, y] : {std::pair{300.f, 0.f}, {-300.f, 0.f}, {0.f, 300.f}, {0.f, -300.f}}) {
    const engine::Vector3 p = scene->WorldToViewportPoint(surround->TransformPoint({x, y, 0}));
    EXPECT_TRUE(box.Contains({p.x, p.y})) << "the hole's edge at " << x << "," << y;
  }
  auto strip = engine::ui::TestPointer::ScreenPoint("CancelShooting");
  // The finger has to be on the strip before it is lifted, and the tip shows that the strip has
  // noticed it. Lifting it elsewhere with the aim ready would fire.
  engine::ui::TestPointer::Move(*strip);
  EXPECT_TRUE(Shown(GamingPlane::Instance->_cancellTips));
  engine::ui::TestPointer::Up(*strip);
  harness->Advance(0.6);
  EXPECT_EQ(gm->BulletNum(), 5);
  EXPECT_FALSE(Shown(GamingPlane::Instance->_cancellTips));
  EXPECT_EQ(scene->cullingMask(), sceneLayers);
  EXPECT_EQ(gun->scissorRect(), engine::Rect(0, 0, 1, 1));
  // A normal shot after two cancelled aims shows that nothing was left blocked: the count goes
  // from 5 to 4.
  ASSERT_TRUE(player->ShootRing(10));
  EXPECT_EQ(gm->BulletNum(), 4);
  EXPECT_EQ(scene->cullingMask(), sceneLayers) << "the range is drawn after the shot";
}

TEST_F(SinglePlayerRoundTest, AShotIntoTheSkyOrIntoNothingIsAMissAndPlayGoesOn) {
  EnterLevel(1);
  GameManager* gm = player->game();
  ShotReport shot;
  ASSERT_TRUE(player->ShootAt({0, 60, 40}, nullptr, &shot));
  EXPECT_EQ(shot.delta(), 0);
  EXPECT_EQ(shot.bulletsAfter, 4);
  // A range with nothing around it at all: the shot still lands, as a miss.
  engine::DestroyImmediate(engine::GameObject::Find("RangeBounds"));
  ASSERT_TRUE(player->ShootAt({0, 60, 40}, nullptr, &shot));
  EXPECT_EQ(shot.delta(), 0);
  EXPECT_EQ(shot.bulletsAfter, 3);
  // The player can aim again, so the miss did not leave the round waiting for a hit.
  EXPECT_TRUE(gm->_isSelfCanPointDown);
  ASSERT_TRUE(player->ShootRing(10));
  EXPECT_EQ(gm->TotalHittedRingNumber(), 10);
}

TEST_F(SinglePlayerRoundTest, ATargetGoneWhileTheBulletFliesCountsAsAMiss) {
  EnterLevel(1);
  GameManager* gm = player->game();
  engine::Vector2 finger = ScriptedPlayer::AimingAreaPoint();
  engine::ui::TestPointer::Down(finger);
  ASSERT_TRUE(player->StepUntil([&] { return gm->_isCanFire; }, 3, "the aim"));
  player->AimAt(ScriptedPlayer::RingPoint(*player->Ring(), 10));
  engine::ui::TestPointer::Up(finger);
  ASSERT_TRUE(gm->currentFireBullet);
  // The bullet is already on its way to a ten when the target goes. The shot has to end without
  // it, scoring 0 but still costing one bullet.
  engine::Destroy(player->Ring()->gameObject());
  ASSERT_TRUE(player->WaitNextShot());
  EXPECT_EQ(gm->TotalHittedRingNumber(), 0);
  EXPECT_EQ(gm->BulletNum(), 4);
  EXPECT_TRUE(gm->_isSelfCanPointDown);
}

TEST_F(SinglePlayerRoundTest, TheEndRunsOncePerGame) {
  EnterLevel(1);
  GamePlayData& data = GamePlayData::Instance();
  int coins = data.GetCurrentCoinNum();
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(player->ShootRing(10));
  ShootAllMisses();
  GameManager* gm = player->game();
  // Late requests to end: another bullet count, a target that was never in the list.
  gm->SetCurrentGameState(GameState::End);
  gm->ChangeGameState(GameState::End);
  gm->RemoveTargetHit(player->Ring());
  ASSERT_TRUE(player->WaitResultScreen());
  // Extra time lets a second result screen or payment turn up if one was started. Paying twice
  // would give 6000 instead of 3000.
  harness->Advance(4);
  EXPECT_EQ(Pushed(UIType::Settlement), 1);
  EXPECT_EQ(data.GetCurrentCoinNum(), coins + 3000);
}

}  // namespace
}  // namespace roundtest
