// The scripted player in the range's single-player levels, headless: how a bullet level ends and
// pays, a time level running out while a bullet flies, bullet time, piercing and missed shots,
// the aim cycle, the view drag, and boosters bought in the store and used in a level.
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "app/widgets/GUI_Button.h"
#include "legacy/GameController.h"
#include "legacy/GameLevel.h"
#include "legacy/GamingData.h"
#include "legacy/PlayerDataManager.h"
#include "legacy/ShootingGameBooster.h"
#include "legacy/ShootingPlayerController.h"
#include "legacy/ShootingTarget.h"
#include "legacy/hud/UI_GameUI.h"
#include "legacy/hud/UI_GameUI_GameBoosterUI.h"
#include "legacy/hud/UI_LevelCompleteUI.h"
#include "legacy/hud/UI_LevelLoseUI.h"
#include "legacy/hud/UI_PauseUI.h"
#include "platform/engine/Format.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/ui/TestPointer.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "tests/legacy/driver/RangeFixture.h"

namespace rangetest {
namespace {

using Status = ShootingPlayerController::PlayerStatus;
using GameStatus = GameController::GameStatus;

// Drives a real level through clicks, pointer events and scripted shots, then reads the outcome
// from the controller, the rig, the wallet, the stored prefs and the display. A test stores what
// it needs first, calls Start, enters a level with PlayLevel, shoots, and waits with StepUntil,
// because windows, scene changes and statuses arrive frames later. Steps the rest of a test
// depends on are asserted; results are only expected, so that one run can report several. Level
// numbers given to PlayLevel count from 1, while the stored keys count from 0.
class RangeLevelTest : public RangeTest {
 protected:
  /// Levels 1-6 are the first group's; opened by play before the menu is shown.
  static void UnlockFirstGroup() {
    // The index in the key counts from 0, so 1 to 5 opens levels 2 to 6; level 1 is playable
    // without a key. The stored value is the text "True", not a number.
    for (int l = 1; l < 6; ++l) engine::Prefs::SetString("LevelUnlock:GroupID0LevelID" + std::to_string(l), "True");
  }
  // Looked up through the current controller on each call, so it follows a scene change. It
  // dereferences without a test and may be called only while a level is loaded.
  GamingData& data() { return *player->game()->gamingData(); }
  std::string HitScoreText() { return UI_GameUI::instance()->hitScoreText->text(); }
};

TEST_F(RangeLevelTest, ABulletLevelEndsOnItsLastBulletOrAtThreeStarsAndPaysByStars) {
  // Level 1: five bullets, stars at 20, 30 and 40.
  struct Case {
    // The shots in order. A level that ends early has a shorter list, as the loop demands that the
    // level still runs before each shot.
    std::vector<int> rings;
    GameStatus end;
    int stars, gold;
  };
  // The sums sit around the star limits: 25 passes 20 for one star, 19 falls one short and loses,
  // 32 passes 30 for two, and four tens make 40, which gives three stars with a bullet left. Each
  // star pays 100 gold.
  for (const Case& c : {Case{{5, 5, 5, 5, 5}, GameStatus::LevelComplete, 1, 100}, Case{{4, 4, 4, 4, 3}, GameStatus::LevelLose, 0, 0},
                        Case{{7, 7, 6, 6, 6}, GameStatus::LevelComplete, 2, 200}, Case{{10, 10, 10, 10}, GameStatus::LevelComplete, 3, 300}}) {
    // A number that tells the cases apart in a failure: shot count times 100 plus the first ring,
    // giving 505, 504, 507 and 410.
    SCOPED_TRACE(c.rings.size() * 100 + c.rings[0]);
    // Each case needs its own fixture, or gold and stars would carry over and the second win would
    // not show exactly 200. The first TearDown closes the SetUp already run for the test, and the
    // last SetUp is closed by the normal TearDown, so the pairs stay balanced.
    TearDown();
    SetUp();
    ASSERT_TRUE(player->Start());
    ASSERT_TRUE(player->PlayLevel(1));
    for (std::size_t i = 0; i < c.rings.size(); ++i) {
      ASSERT_FALSE(player->LevelOver()) << "ended after " << i << " shots";
      ASSERT_TRUE(player->ShootRing(c.rings[i]));
    }
    // In the three-star case this holds after four shots, which shows that reaching the top limit
    // ends the level before the bullets do.
    ASSERT_TRUE(player->LevelOver());
    EXPECT_EQ(player->game()->gameStatus, c.end);
    EXPECT_EQ(data().starLevel, c.stars);
    EXPECT_EQ(PlayerDataManager::inter()->gold(), c.gold);
    EXPECT_EQ(engine::Prefs::GetInt("StarCount:GroupID0LevelID0"), c.stars);
    EXPECT_FALSE(player->rig()->enabled()) << "the rig stops with the level";
    // The result window comes up a moment later.
    ASSERT_TRUE(player->StepUntil([&] {
      return c.end == GameStatus::LevelComplete ? UI_LevelCompleteUI::instance()->shown() : UI_LevelLoseUI::instance()->shown();
    }, 2, "the result window"));
    EXPECT_EQ(engine::Prefs::GetString("LevelUnlock:GroupID0LevelID1"), c.end == GameStatus::LevelComplete ? "True" : "");
  }
  // Main goes back to the list, where level 2 is now open.
  ASSERT_TRUE(player->Click("Main"));
  // The loop's last case was a win, so the complete window is the one being left and level 2's key
  // is already stored.
  ASSERT_TRUE(player->StepUntil([&] { return player->InLevelList(); }, 2, "the level list"));
  ASSERT_TRUE(player->PlayLevel(2));
}

TEST_F(RangeLevelTest, TheResultWindowsLeadToTheNextLevelOrTheSameAgain) {
  ASSERT_TRUE(player->Start());
  ASSERT_TRUE(player->PlayLevel(1));
  // Four tens reach the three-star limit of 40, so the level ends with the fifth bullet unused.
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(player->ShootRing(10));
  ASSERT_TRUE(player->StepUntil([] { return UI_LevelCompleteUI::instance()->shown(); }, 2, "the complete window"));
  EXPECT_EQ(UI_LevelCompleteUI::instance()->scoreText->text(), "40/40");
  // A new level controller (by its id: the new one may take the old one's place in memory).
  auto replaced = [&](int64_t before) { return [&, before] { return player->game() && player->game()->GetInstanceID() != before; }; };
  // Read before the click, since the controller is gone once the scene changes. The predicate also
  // tests for null, as there may be no controller for a while between two scenes.
  const int64_t first = player->game()->GetInstanceID();
  ASSERT_TRUE(player->Click("Complete/Box/Next"));
  ASSERT_TRUE(player->StepUntil(replaced(first), 1, "the scene change"));
  ASSERT_TRUE(player->WaitLevelReady());
  EXPECT_EQ(player->game()->level()->levelName(), "Meadow2");

  // Misses add no score, so the level ends below its first star limit and the lose window follows.
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(player->ShootMiss());
  ASSERT_TRUE(player->StepUntil([] { return UI_LevelLoseUI::instance()->shown(); }, 2, "the lose window"));
  const int64_t second = player->game()->GetInstanceID();
  ASSERT_TRUE(player->Click("Lose/Box/Restart"));
  ASSERT_TRUE(player->StepUntil(replaced(second), 1, "the scene change"));
  ASSERT_TRUE(player->WaitLevelReady());
  EXPECT_EQ(player->game()->level()->levelName(), "Meadow2");
  // The level name is the same before and after a restart; the bullet count back at 0 is what
  // shows that the old run's data was dropped.
  EXPECT_EQ(player->game()->gamingData()->fireCount, 0) << "a fresh run of the level";
}

TEST_F(RangeLevelTest, ATimeLevelRunningOutWhileABulletFliesIsLostOnlyWhenTheShotIsOver) {
  UnlockFirstGroup();
  ASSERT_TRUE(player->Start());
  ASSERT_TRUE(player->PlayLevel(3));  // 60 s against the three targets
  ASSERT_EQ(player->game()->level()->gameMode(), ShootingGameMode::TimeGame);
  ASSERT_TRUE(player->ShootRing(10));
  EXPECT_EQ(player->game()->gameStatus, GameStatus::Gaming) << "stars reached do not end a time level";
  // Leaves about 1.6 s of the 60. Raising the rifle takes more than 1 s, so the shot is fired just
  // before the end and the clock reaches zero during the flight. A later start would lose the
  // level before the shot.
  ASSERT_TRUE(player->StepUntil([&] { return data().gameTimeFloat >= 58.4f; }, 70, "the last seconds"));

  // The pointer is driven by hand here instead of through ShootRing, because the frames of the
  // flight have to be watched one at a time. The order matters: press, wait for Aim, turn to the
  // ring, then release to fire.
  engine::ui::TestPointer::Down(RangePlayer::ViewPoint());
  ASSERT_TRUE(player->StepUntil([&] { return player->rig()->status == Status::Aim; }, 3, "the aim"));
  player->AimAt(RangePlayer::RingPoint(*player->Target(), 10));
  engine::ui::TestPointer::Up(RangePlayer::ViewPoint());
  int overtimeFrames = 0;
  ASSERT_TRUE(player->StepUntil([&] {
    // Picks out the frames in which the time is used up but the shot still has control. The level
    // must stay in Gaming in each of them.
    if (data().gameTimeLeft() <= 0 && !player->rig()->isPlayerControlStatus()) {
      ++overtimeFrames;
      EXPECT_EQ(player->game()->gameStatus, GameStatus::Gaming) << "lost with the bullet in the air";
    }
    return player->LevelOver();
  }, 10, "the end of the level"));
  // Keeps the test from passing for nothing: had the shot ended before the clock did, the
  // expectation inside the predicate would never have run.
  EXPECT_GT(overtimeFrames, 0) << "the time ran out during the shot";
  EXPECT_EQ(player->game()->gameStatus, GameStatus::LevelLose);
  // Ten from the first shot and ten from the one that landed after time.
  EXPECT_EQ(data().gameScore, 20) << "the late shot still counted";
}

TEST_F(RangeLevelTest, BulletsFlyInSlowMotionPierceThePaperAndAMissScoresNothing) {
  UnlockFirstGroup();
  ASSERT_TRUE(player->Start());
  ASSERT_TRUE(player->PlayLevel(5));  // five bullets, two paper sheets before the steel ring
  std::vector<float> scales;
  // The scale is read inside the status event, so the slow motion has to be set before the change
  // to BulletFly is announced.
  player->rig()->onPlayerStatusChange.Add(this, [&](Status s) {
    if (s == Status::BulletFly) scales.push_back(engine::Time::timeScale());
  });
  std::vector<int> scored;
  // A miss is announced too, with 0, which is why five shots give five entries below.
  player->game()->onGetScore.Add(this, [&](int ring) { scored.push_back(ring); });

  // Through the left paper's centre and on into the ring behind it.
  ShootingTarget* paper = nullptr;
  // Target returns null past the last one, which ends the loop. With two paper sheets in the level
  // the later one is kept.
  for (int i = 0; ShootingTarget* t = player->Target(i); ++i)
    if (t->isPuncture) paper = t;
  ASSERT_TRUE(paper);
  // Counted before the shot, because a bullet hole is added as a child of the sheet.
  const int paperChildren = paper->transform()->childCount();
  ASSERT_TRUE(player->ShootAt(paper->transform()->position()));
  const FireData& shot = *player->rig()->fireData;
  // Asserted, since the next lines index both entries. Targets are listed in the order the bullet
  // met them, paper first, and targetPositions runs parallel to them.
  ASSERT_EQ(shot.targets.size(), 2u);
  EXPECT_TRUE(shot.targets[0]->isPuncture);
  EXPECT_FALSE(shot.targets[1]->isPuncture);
  // A piercing shot is worth the sum of its hits, each scored at the point where the bullet
  // crossed that target.
  EXPECT_EQ(shot.ring, shot.targets[0]->GetRing(shot.targetPositions[0]) + shot.targets[1]->GetRing(shot.targetPositions[1]));
  // The paper's centre alone gives exactly its first band, so a higher total means the ring behind
  // was counted as well.
  EXPECT_GT(shot.ring, paper->ringDatas[0].ring);
  EXPECT_EQ(data().gameScore, shot.ring);
  EXPECT_EQ(paper->transform()->childCount(), paperChildren + 1) << "a hole in the paper";

  ASSERT_TRUE(player->ShootMiss());
  EXPECT_TRUE(player->rig()->fireData->targets.empty());
  // A shot without a target still records one position.
  EXPECT_EQ(player->rig()->fireData->targetPositions.size(), 1u);
  EXPECT_EQ(HitScoreText(), "MISS");
  for (int i = 0; i < 2; ++i) ASSERT_TRUE(player->ShootMiss());
  // The last bullet: slower still.
  ASSERT_TRUE(player->ShootRing(10));
  ASSERT_TRUE(player->LevelOver());
  EXPECT_EQ(scored.size(), 5u);
  EXPECT_EQ(scored[1], 0);
  ASSERT_EQ(scales.size(), 5u);
  // An ordinary bullet flies at 0.03 of normal speed and the level's last one at 0.01. The index 4
  // is the fifth bullet, after one hit and three misses.
  EXPECT_FLOAT_EQ(scales[0], 0.03f);
  EXPECT_FLOAT_EQ(scales[4], 0.01f);
  EXPECT_EQ(engine::Time::timeScale(), 1.f) << "normal time after the shot";
}

TEST_F(RangeLevelTest, TheAimIsCancelledByAnEarlyReleaseFiresItselfAfter20SecondsAndTheDragIsBounded) {
  ASSERT_TRUE(player->Start());
  ASSERT_TRUE(player->PlayLevel(1));
  ShootingPlayerController* rig = player->rig();
  const engine::Vector2 at = RangePlayer::ViewPoint();

  // One second is not enough to bring the rifle up, so the release finds the rig in ToAim. It goes
  // back to Wait and no bullet is spent.
  engine::ui::TestPointer::Down(at);
  harness->Advance(1.0);
  EXPECT_EQ(rig->status, Status::ToAim);
  engine::ui::TestPointer::Up(at);
  harness->Advance(1.0);
  EXPECT_EQ(rig->status, Status::Wait) << "let go while the rifle came up";
  EXPECT_EQ(data().fireCount, 0);

  engine::ui::TestPointer::Down(at);
  ASSERT_TRUE(player->StepUntil([&] { return rig->status == Status::Aim; }, 2, "the aim"));
  // The view narrows gradually and may not have settled when Aim begins, hence the wide tolerance.
  EXPECT_NEAR(rig->mainCamera()->fieldOfView(), rig->TargetFieldOfView(), 0.5f);
  EXPECT_GT(rig->TargetFieldOfView(), rig->maxZoom);
  // The 20 seconds count from Aim. After 19 nothing has happened, and the shot must come within
  // the next 1.5, so a much shorter or longer limit fails.
  harness->Advance(19.0);
  EXPECT_EQ(rig->status, Status::Aim);
  ASSERT_TRUE(player->StepUntil([&] { return rig->status == Status::BulletFly; }, 1.5, "the shot at 20 s"));
  EXPECT_EQ(data().fireCount, 1);
  // The shot went off with the pointer still down. The release completes the press, so that the
  // drags below begin with a new one.
  engine::ui::TestPointer::Up(at);
  ASSERT_TRUE(player->WaitPlayerTurn());

  // However far and long the drag, yaw stays in [-40, 40] and pitch in [-50, 25]; dragging up lowers the pitch.
  struct Drag {
    engine::Vector2 by;
    float yaw, pitch;
  };
  // Both diagonals are needed because the pitch limits differ: up stops at -50, down at 25.
  for (const Drag& d : {Drag{{4000, 4000}, 40, -50}, Drag{{-4000, -4000}, -40, 25}}) {
    engine::ui::TestPointer::Down(at);
    // Ten moves of a tenth each, 400 units at first and 4000 at the last, so the limit is met in
    // the middle of the drag and must hold through the rest.
    for (int i = 0; i < 10; ++i) engine::ui::TestPointer::Move(at + d.by * (float(i + 1) / 10.f));
    harness->Advance(0.6);
    EXPECT_FLOAT_EQ(rig->rotateViewX, d.yaw);
    EXPECT_FLOAT_EQ(rig->rotateViewY, d.pitch);
    engine::ui::TestPointer::Up(at + d.by);
    harness->Advance(2.0);
    ASSERT_TRUE(player->WaitPlayerTurn());
  }
}

TEST_F(RangeLevelTest, BoostersBoughtInTheStoreAreUsedOnceALevel) {
  UnlockFirstGroup();
  // Exactly the 300 and 450 the two offers cost, so the second purchase succeeds only if the
  // wallet accepts a price equal to what it holds.
  engine::Prefs::SetInt("PlayerGold", 750);
  ASSERT_TRUE(player->Start());
  ASSERT_TRUE(player->OpenTab("StoreTab"));
  ASSERT_TRUE(player->Click("Offer0/Buy"));  // clear wind, 300
  ASSERT_TRUE(player->Click("Offer1/Buy"));  // maximum zoom, 450
  EXPECT_EQ(PlayerDataManager::inter()->gold(), 0) << "the exact price leaves nothing";
  EXPECT_EQ(engine::Prefs::GetInt("BoosterCountClearWind"), 3);
  EXPECT_EQ(engine::Prefs::GetInt("BoosterCountMaxZoom"), 3);
  ASSERT_TRUE(player->OpenTab("Levels"));

  ASSERT_TRUE(player->PlayLevel(2));  // wind
  ShootingPlayerController* rig = player->rig();
  // Null when no object has that name or it carries no booster component, so a result has to be
  // tested before use.
  auto booster = [&](const char* name) {
    engine::GameObject* go = harness->Find(name);
    return go ? go->GetComponent<UI_GameUI_GameBoosterUI>() : nullptr;
  };
  UI_GameUI_GameBoosterUI* none = booster("BoosterScoreBouns");
  ASSERT_TRUE(none);
  EXPECT_FALSE(none->haveBooster) << "none held: grey from the start";
  ASSERT_TRUE(player->Click("BoosterScoreBouns"));
  EXPECT_FALSE(rig->m_useScoreBouns);

  // Without wind at the start the expectations about clearing it would hold by themselves.
  ASSERT_TRUE(player->game()->gameWind().has_value());
  int windDraws = 0;
  player->game()->onWindUpdate.Add(this, [&](const engine::Vector3&, float) { ++windDraws; });
  ASSERT_TRUE(player->Click("BoosterClearWind"));
  ASSERT_TRUE(player->Click("BoosterMaxZoom"));
  EXPECT_TRUE(rig->useClearWind());
  EXPECT_FALSE(UI_GameUI::instance()->windUI->activeSelf());
  EXPECT_EQ(engine::Prefs::GetInt("BoosterCountClearWind"), 2);
  // The second click still reaches the button but takes nothing: the count stays at 2, and the
  // button turns grey because of the level's limit, not for want of stock.
  ASSERT_TRUE(player->Click("BoosterClearWind"));
  EXPECT_EQ(engine::Prefs::GetInt("BoosterCountClearWind"), 2) << "once a level, though two are left";
  EXPECT_FALSE(booster("BoosterClearWind")->haveBooster);

  engine::ui::TestPointer::Down(RangePlayer::ViewPoint());
  ASSERT_TRUE(player->StepUntil([&] { return rig->status == Status::Aim; }, 3, "the aim"));
  // Compared exactly, unlike the gradual zoom of an ordinary aim: with the booster the view is
  // already at 14 when Aim begins.
  EXPECT_FLOAT_EQ(rig->mainCamera()->fieldOfView(), 14.f) << "the narrowest view whatever the sight";
  engine::ui::TestPointer::Up(RangePlayer::ViewPoint());
  ASSERT_TRUE(player->WaitPlayerTurn());
  // Two shots are fired after the booster, as a new wind could otherwise be drawn between shots.
  // The counter staying at 0 covers both.
  ASSERT_TRUE(player->ShootRing(10));
  EXPECT_FALSE(player->game()->gameWind().has_value());
  EXPECT_EQ(windDraws, 0) << "no wind drawn after the booster";
}

TEST_F(RangeLevelTest, TheDisplayShowsTheWindAndScoreAndThePauseStopsTheRange) {
  UnlockFirstGroup();
  ASSERT_TRUE(player->Start());
  ASSERT_TRUE(player->PlayLevel(2));  // wind, stars at 25, 35 and 45
  UI_GameUI* hud = UI_GameUI::instance();
  const auto& wind = player->game()->gameWind();
  ASSERT_TRUE(wind.has_value());
  EXPECT_TRUE(hud->windUI->activeSelf());
  EXPECT_EQ(hud->windText->text(), "Wind:" + engine::format::Number(wind->intensity, "0.00"));
  // The same length as "Wind:0.00" means one digit before the point and two after, so the strength
  // stays below 10.
  EXPECT_EQ(hud->windText->text().size(), std::string("Wind:0.00").size());
  // The arrow turns from "up" towards the wind, clockwise for a wind to the right.
  const float angle = hud->arrowIcon->localEulerAngles().z;
  // The angle itself has no sign, so the side comes from x. A wind straight to the right is 90
  // degrees from up and gives -90; the transform may report that as 270, and the remainder by 360
  // treats the two as equal.
  const float expected = engine::vec::Angle(engine::Vector3{0, 1, 0}, wind->direction) * (wind->direction.x > 0 ? -1.f : 1.f);
  EXPECT_NEAR(std::remainder(angle - expected, 360.f), 0.f, 0.01f);
  EXPECT_EQ(hud->scoreText->text(), "0/45");
  ASSERT_TRUE(player->ShootRing(9));
  EXPECT_EQ(hud->scoreText->text(), std::to_string(player->game()->gamingData()->gameScore) + "/45");
  EXPECT_EQ(HitScoreText(), "X" + std::to_string(player->rig()->fireData->ring));

  ASSERT_TRUE(player->Click("PauseButton"));
  EXPECT_EQ(engine::Time::timeScale(), 0.f);
  EXPECT_TRUE(UI_PauseUI::instance()->shown());
  const double frozen = engine::Time::time();
  harness->Step(5);
  EXPECT_EQ(engine::Time::time(), frozen) << "the range's clock stands still";
  // The click has to work at time scale 0, so the window's buttons cannot depend on the range's
  // clock.
  ASSERT_TRUE(player->Click("Resume"));
  EXPECT_EQ(engine::Time::timeScale(), 1.f);
  ASSERT_TRUE(player->Click("PauseButton"));
  ASSERT_TRUE(player->Click("Pause/Box/Main"));
  ASSERT_TRUE(player->StepUntil([&] { return player->InLevelList(); }, 2, "the level list"));
  // Leaving from the pause must bring the scale back as Resume does, or the menu would open with
  // time stopped.
  EXPECT_EQ(engine::Time::timeScale(), 1.f);
}

}  // namespace
}  // namespace rangetest
