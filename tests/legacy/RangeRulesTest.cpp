// The range's rules one piece at a time, on the shipped resources: ring scoring and the number
// atlas, the computer's odds, the level table and its stored keys, the battle ladder, the wallet
// with its energy clock and day timer, boosters and item unlocks.
#include <cmath>
#include <cstdlib>

#include <gtest/gtest.h>

#include "legacy/BattleStageManager.h"
#include "legacy/GameLevel.h"
#include "legacy/GameLevelGroup.h"
#include "legacy/GameLevelManager.h"
#include "legacy/PlayerDataManager.h"
#include "legacy/RangeMath.h"
#include "legacy/RoundTargetRenderer.h"
#include "legacy/ShootingGameBooster.h"
#include "legacy/ShootingGun.h"
#include "legacy/ShootingPlayerController.h"
#include "legacy/ShootingTarget.h"
#include "legacy/TimeManager.h"
#include "platform/engine/Application.h"
#include "platform/engine/Format.h"
#include "platform/engine/Log.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Objects.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Transform.h"
#include "platform/engine/render/Mesh.h"
#include "platform/engine/render/MeshFilter.h"
#include "tests/legacy/driver/RangeFixture.h"

namespace rangetest {
namespace {

using engine::Vector3;

// Calls the rule classes directly, without playing a level: targets are spawned from the
// resources, levels come from the shared table, and managers are reached through their instances.
// Storage is tested by writing through one call, then reading the pref or loading again. Time
// passes only by moving the device clock, and the change is noticed at the next harness step or
// Init, so one of these has to follow Later. Expected values sit on the edges of the rules, where
// a wrong comparison would show.
class RangeRulesTest : public RangeTest {
 protected:
  // Works on an instance, so a test may burst the target or change its rings without altering the
  // loaded resource. Null when the path gives no object or the object has no target component.
  ShootingTarget* Spawn(const std::string& path) {
    auto* go = engine::Instantiate(engine::Resources::Load<engine::GameObject>(path));
    return go ? go->GetComponent<ShootingTarget>() : nullptr;
  }
  // Group and index both count from 0, and either one out of range gives null. The result belongs
  // to the shared table and is not a copy.
  GameLevel* Level(int group, int index) {
    GameLevelGroup* g = GameLevelManager::Table()->GetGroup(group);
    return g ? g->GetLevel(index) : nullptr;
  }
  /// The device clock moved on by `seconds`.
  void Later(double seconds) { engine::Clock::Set(engine::Clock::UtcNow() + engine::TimeSpan::FromSeconds(seconds)); }
};

TEST_F(RangeRulesTest, ARingTargetScoresByTheBandAHitFallsIn) {
  ShootingTarget* t = Spawn("Range/Targets/RingTarget");
  ASSERT_TRUE(t);
  ASSERT_EQ(t->ringCount(), 10);
  ASSERT_FLOAT_EQ(t->targetRadius, 1.f);
  const Vector3 c = t->transform()->position();
  struct Case {
    Vector3 offset;
    int ring;
  };
  // Ten bands over a radius of 1 are 0.1 wide each, so a distance of 0.05 is in the first and 0.15
  // in the second. The offset (0.6, 0.6) lies about 0.849 from the centre, in the ninth. The outer
  // edge is excluded: 0.99 still scores and 1.0 gives 0.
  for (const Case& k : {Case{{0.05f, 0, 0}, t->ringDatas[0].ring}, Case{{0, -0.15f, 0}, t->ringDatas[1].ring},
                        Case{{0.6f, 0.6f, 0}, t->ringDatas[8].ring}, Case{{0.99f, 0, 0}, t->ringDatas[9].ring},
                        Case{{1.0f, 0, 0}, 0}, Case{{0, 3, 0}, 0}})
    EXPECT_EQ(t->GetRing(c + k.offset), k.ring) << k.offset.x << ", " << k.offset.y;

  // A drawn point of a band lies in that band; a score no band has gives the zero vector.
  for (int i = 0; i < 50; ++i) {
    const Vector3 p = t->GetRingPosition(t->ringDatas[3].ring);
    EXPECT_EQ(t->GetRing(p), t->ringDatas[3].ring);
  }
  EXPECT_EQ(t->GetRingPosition(99), (Vector3{0, 0, 0}));

  ShootingTarget* bottle = Spawn("Range/Targets/Bottle");
  ASSERT_TRUE(bottle);
  // A target without rings gives its one score whatever the position. Whether the bullet touched
  // it has to be decided before GetRing is asked.
  EXPECT_EQ(bottle->GetRing(bottle->transform()->position() + Vector3{5, 5, 0}), bottle->score);
  bottle->BulletHit(bottle->transform()->position());
  EXPECT_FALSE(bottle->gameObject()->activeSelf()) << "a bottle bursts on its first hit";
  EXPECT_TRUE(t->gameObject()->activeSelf());
}

TEST_F(RangeRulesTest, TheRingMeshHasItsBandsAndNumbersFromTheAtlas) {
  ShootingTarget* t = Spawn("Range/Targets/RingTarget");
  ASSERT_TRUE(t && t->roundTargetRenderer());
  const engine::Mesh* mesh = t->roundTargetRenderer()->GetComponent<engine::MeshFilter>()->mesh();
  const int s = t->sampling, bands = t->ringCount();
  int labels = 0;
  // The centre band carries one number and each other band four around the ring, counted only
  // where showRing is set.
  for (int i = 0; i < bands; ++i) labels += t->ringDatas[std::size_t(i)].showRing ? (i == 0 ? 1 : 4) : 0;
  // The centre's triangles, two per segment of every other band, two per label.
  EXPECT_EQ(mesh->triangles().size() / 3, std::size_t(s + (bands - 1) * s * 2 + labels * 2));

  // Cells of the atlas's right half: 4 columns, 8 rows from the bottom; nothing past 32.
  struct Cell {
    int n;
    float u0, v0;
  };
  // The column is (n - 1) % 4 and the row (n - 1) / 4, each cell 0.125 wide and high. For 10 that
  // is column 1 and row 2, so u is 0.5 + 0.125 = 0.625 and v is 0.25.
  for (const Cell& c : {Cell{1, 0.5f, 0}, Cell{4, 0.875f, 0}, Cell{5, 0.5f, 0.125f}, Cell{10, 0.625f, 0.25f}, Cell{32, 0.875f, 0.875f}}) {
    const auto uv = RoundTargetRenderer::GetNumberUvs(c.n);
    // Corners 0 and 2 are diagonal, lower left and upper right, so the two of them fix the whole
    // cell.
    EXPECT_FLOAT_EQ(uv[0].x, c.u0) << c.n;
    EXPECT_FLOAT_EQ(uv[0].y, c.v0) << c.n;
    EXPECT_FLOAT_EQ(uv[2].x, c.u0 + 0.125f) << c.n;
    EXPECT_FLOAT_EQ(uv[2].y, c.v0 + 0.125f) << c.n;
  }
  EXPECT_GT(RoundTargetRenderer::GetNumberUvs(33)[2].y, 1.f) << "33 would fall off the atlas";
  t->ringDatas[0].ring = 33;
  // Changing a ring's score does not touch the mesh until it is rebuilt. The rebuild fills the
  // same mesh object, so the pointer taken above sees the new triangles. Only the centre's single
  // label disappears.
  t->roundTargetRenderer()->RestMesh(t);
  EXPECT_EQ(mesh->triangles().size() / 3, std::size_t(s + (bands - 1) * s * 2 + (labels - 1) * 2)) << "no label without a cell";
}

TEST_F(RangeRulesTest, DrawnDirectionsAreNeverNaNAndTheComputerFavours12AsLevelsRise) {
  // A random direction has to be scaled to length 1, and scaling a zero vector would give NaN, so
  // many draws are tried.
  for (int i = 0; i < 200; ++i) {
    const Vector3 d = RangeMath::RandomFlatDirection();
    ASSERT_FALSE(std::isnan(d.x) || std::isnan(d.y));
    EXPECT_NEAR(glm::length(d), 1.f, 1e-5f);
    EXPECT_EQ(d.z, 0.f);
  }
  // Level 1's share of each score, read off the draw over its whole range.
  auto share = [](float L, int ring) {
    // The weights are repeated here only to know the range of the draw. At level 1 they are about
    // 0.833, 1.429, 1.125 and 0.889, together 4.276, so 12 gets 0.833 / 4.276, or 0.19.
    const float w12 = (2 * L + 8) / 12, total = w12 + 10 / (L * L + 6) + 9 / (L * L + 7) + 8 / (L * L + 8);
    int hits = 0;
    const int n = 10000;
    // Walks the range at the middle of 10000 equal slices in place of random numbers, so the
    // shares are the same on every run and no draw falls on the very ends.
    for (int i = 0; i < n; ++i) hits += ShootingPlayerController::AIFireRingFor(L, total * (float(i) + 0.5f) / n) == ring;
    return float(hits) / n;
  };
  EXPECT_NEAR(share(1, 12), 0.19f, 0.01f);
  EXPECT_NEAR(share(1, 10), 0.33f, 0.01f);
  EXPECT_NEAR(share(1, 9), 0.26f, 0.01f);
  EXPECT_NEAR(share(1, 8), 0.21f, 0.01f);
  // At level 11 the weight of 12 is 2.5 while the other three together fall to about 0.21, which
  // gives it a share near 0.92.
  EXPECT_GT(share(11, 12), 0.9f);
}

TEST_F(RangeRulesTest, ProgressIsStoredUnderItsGroupAndPlaceAndNeverGoesBack) {
  GameLevel* third = Level(0, 2);
  ASSERT_TRUE(third);
  EXPECT_EQ(third->StarKey(), "StarCount:GroupID0LevelID2");
  EXPECT_EQ(third->UnlockKey(), "LevelUnlock:GroupID0LevelID2");
  EXPECT_EQ(third->BestScoreKey(), "LevelBestScore:GroupID0LevelID2");

  third->SetStar(3);
  // The lower result is ignored. LoadData then reads the pref again, so the 3 is proved in storage
  // and not only in memory.
  third->SetStar(2);
  third->LoadData();
  EXPECT_EQ(third->starCount(), 3) << "stars never go down";
  EXPECT_EQ(engine::Prefs::GetInt("StarCount:GroupID0LevelID2"), 3);

  EXPECT_TRUE(third->SetBestScore(50));
  EXPECT_FALSE(third->SetBestScore(50)) << "an equal score is not a new best";
  EXPECT_FALSE(third->SetBestScore(30));
  EXPECT_TRUE(third->SetBestScore(51));
  EXPECT_EQ(engine::Prefs::GetInt("LevelBestScore:GroupID0LevelID2"), 51);

  // Stars count from 1 to 3, so 3 reads the array's index 2, and anything outside that range gives
  // 0 without touching the array.
  EXPECT_EQ(third->GetStarScore(0), 0);
  EXPECT_EQ(third->GetStarScore(3), third->starScores[2]);
  EXPECT_EQ(third->GetStarScore(4), 0);
}

TEST_F(RangeRulesTest, FinishingALevelUnlocksTheNextAcrossGroupsAndScenesFallBack) {
  // The first group has six levels, so index 5 is its last and the next level has to come from the
  // following group.
  GameLevel* lastOfFirst = Level(0, 5);
  GameLevel* firstOfSecond = Level(1, 0);
  ASSERT_TRUE(lastOfFirst && firstOfSecond);
  EXPECT_FALSE(firstOfSecond->isUnlock());
  EXPECT_EQ(lastOfFirst->GetNextLevel(), firstOfSecond);
  lastOfFirst->UnlockNextLevel();
  EXPECT_EQ(engine::Prefs::GetString("LevelUnlock:GroupID1LevelID0"), "True");
  // The level reads its stored key again, so the unlock is seen as it would be after a restart.
  firstOfSecond->LoadData();
  EXPECT_TRUE(firstOfSecond->isUnlock());

  GameLevelManager* table = GameLevelManager::Table();
  GameLevelGroup* lastGroup = table->GetGroup(table->groupCount() - 1);
  GameLevel* veryLast = lastGroup->GetLevel(lastGroup->levelCount() - 1);
  EXPECT_EQ(veryLast->GetNextLevel(), nullptr);
  veryLast->UnlockNextLevel();  // nothing to unlock, nothing breaks
  // The group count is the first index past the end, which gives null, not the last group.
  EXPECT_EQ(table->GetGroup(table->groupCount()), nullptr);

  // A level without its own scene loads its group's; with neither, the empty name.
  EXPECT_EQ(firstOfSecond->loadSceneName(), table->GetGroup(1)->sceneName());
  // Belongs to no group, so there is no scene to fall back on and the name stays empty until its
  // own is set.
  GameLevel& loose = *engine::GameObject::Create("Loose")->AddComponent<GameLevel>();
  EXPECT_EQ(loose.loadSceneName(), "");
  loose.m_sceneName = "Scene02";
  EXPECT_EQ(loose.loadSceneName(), "Scene02");

  // An unlock premise decides along its chain.
  GameLevel& follower = *engine::GameObject::Create("Follower")->AddComponent<GameLevel>();
  follower.m_isUnlock = true;
  // The premise is the second group's second level, still locked here. It outweighs the follower's
  // own flag, which is set.
  follower.m_unlockPremise = firstOfSecond->GetNextLevel();
  EXPECT_FALSE(follower.isUnlock());
  // Opens the premise in memory as well as in storage: the follower sees it at once, with no
  // LoadData between.
  firstOfSecond->UnlockNextLevel();
  EXPECT_TRUE(follower.isUnlock());
}

TEST_F(RangeRulesTest, WinsPlaceThePlayerOnTheBattleLadder) {
  auto* manager = engine::Resources::Load<engine::GameObject>(GameLevelManager::kResourcePath)->GetComponent<BattleStageManager>();
  ASSERT_TRUE(manager);
  struct Case {
    int wins, stage, start;
  };
  // A stage takes three wins and start is what remains within it: 5 wins are stage 1 with 2. The
  // last stage has no end, so 12 wins stay in stage 2 with 12 - 6 = 6.
  for (const Case& c : {Case{0, 0, 0}, Case{2, 0, 2}, Case{3, 1, 0}, Case{5, 1, 2}, Case{6, 2, 0}, Case{12, 2, 6}}) {
    // Begins at a value no case expects, so a start of 0 must have been written by GetStage.
    int start = -1;
    const BattleStage::Stage* s = manager->GetStage(c.wins, start);
    ASSERT_TRUE(s) << c.wins;
    EXPECT_EQ(s->m_stageID, c.stage) << c.wins;
    EXPECT_EQ(start, c.start) << c.wins;
  }
  // With no stages there is none to fall back on, and the result is null even for a player with
  // wins.
  BattleStageManager empty;
  int start = 0;
  EXPECT_EQ(empty.GetStage(3, start), nullptr);
}

TEST_F(RangeRulesTest, EnergyRefillsByWholeHalfHoursOnTheDayTimersClock) {
  TimeManager::inter()->Init();
  PlayerDataManager* wallet = PlayerDataManager::inter();
  wallet->Init();
  // Set directly, past SetEnergy, so that the call below counts as spending from a full store.
  wallet->_energy = PlayerDataManager::maxEnergy;
  // Spending from full starts the clock now.
  wallet->SetEnergy(4);
  EXPECT_EQ(TimeManager::inter()->getLastEnergyTimeSpace(), 0);
  wallet->SetEnergy(2);
  // Exactly 30 minutes. The comparison is strict, so nothing is gained and the clock keeps its
  // start.
  Later(1800);
  harness->Step();
  EXPECT_EQ(wallet->energy(), 2) << "exactly one interval is not yet more than one";
  // Together with the first half hour this makes 70 minutes: two whole intervals, so 2 + 2 = 4.
  // The clock then starts again from now.
  Later(40 * 60);  // 1 h 10 min since the last gain
  harness->Step();
  EXPECT_EQ(wallet->energy(), 4);
  EXPECT_EQ(TimeManager::inter()->getLastEnergyTimeSpace(), 0) << "the 10 minutes beyond are dropped";
  EXPECT_EQ(engine::Prefs::GetInt("PlayerEnergy"), 4);
  // Twenty intervals pass with room for only one, so the gain is cut at the maximum.
  Later(10 * 3600);
  harness->Step();
  EXPECT_EQ(wallet->energy(), 5) << "never above the cap";

  // A negative amount becomes 0 before it is stored, so the pref cannot hold a debt.
  wallet->SetGold(-20);
  EXPECT_EQ(wallet->gold(), 0);
  EXPECT_EQ(engine::Prefs::GetInt("PlayerGold"), 0);
}

TEST_F(RangeRulesTest, ANewDayIs24HoursAfterThePreviousStartAndResetsTheDailyCounts) {
  struct Case {
    double hours;
    bool newDay;
  };
  for (const Case& c : {Case{23, false}, Case{25, true}}) {
    // Puts the clock back to the common start, so each case measures its hours from there. The
    // first Init stores that moment as the last opening and the second one, after Later, compares
    // with it.
    engine::Clock::Set(StartTime());
    TimeManager::inter()->Init();
    PlayerDataManager* wallet = PlayerDataManager::inter();
    wallet->Init();
    // Raises the daily count, without which a reset to 0 could not be told from no change.
    wallet->GetEnergyForVideo();
    Later(c.hours * 3600);
    TimeManager::inter()->Init();
    wallet->Init();
    EXPECT_EQ(TimeManager::inter()->isNewDay(), c.newDay) << c.hours;
    EXPECT_EQ(wallet->playerNewDayData().videoGetEnergy, c.newDay ? 0 : engine::Prefs::GetInt("Player_VideoGetEnergy")) << c.hours;
    EXPECT_EQ(LogLinesWith("New Day!"), c.newDay ? 1 : 0);
    // The captured lines would otherwise add up over the cases and spoil the count of the next
    // one.
    engine::Log::ClearCaptured();
  }
  // The daily energy-video count outlives a restart.
  PlayerDataManager::inter()->GetEnergyForVideo();
  // Only the copy in memory is cleared, so the 1 after Load can have come from nowhere but the
  // stored pref. The last case began a new day, so the count had started from 0.
  PlayerDataManager::inter()->_playerNewDayData.videoGetEnergy = 0;
  PlayerDataManager::inter()->Load();
  EXPECT_EQ(PlayerDataManager::inter()->playerNewDayData().videoGetEnergy, 1);
}

TEST_F(RangeRulesTest, StoredDatesReadBackAfterTheLanguageChanges) {
  const char* before = std::getenv("LANG");
  // Copied because setenv may invalidate the pointer getenv returned. Afterwards that pointer is
  // used only to tell whether the variable was set at all.
  const std::string saved = before ? before : "";
  // Written under one culture, read under another: the stored pattern does not depend on it.
  setenv("LANG", "ar_SA.UTF-8", 1);
  // Changing the variable has no effect on the dates until the locale is loaded again, so each
  // change is followed by this call.
  engine::Application::ReloadLocale();
  TimeManager::inter()->Init();
  const std::string stored = engine::Prefs::GetString(TimeManager::kLastOpenAppTime);
  setenv("LANG", "en_US.UTF-8", 1);
  engine::Application::ReloadLocale();
  // More than a day, so a date read correctly means a new day. One that could not be read would
  // count as now and give false, which makes the flag a test of the reading.
  Later(25 * 3600);
  TimeManager::inter()->Init();
  EXPECT_TRUE(TimeManager::inter()->isNewDay()) << stored;

  // A date an older build wrote in the culture's own text still reads.
  engine::Prefs::SetString(TimeManager::kLastOpenAppTime, engine::format::GeneralDate(engine::Clock::Now() - engine::TimeSpan::FromHours(30)));
  TimeManager::inter()->Init();
  EXPECT_TRUE(TimeManager::inter()->isNewDay());
  // Text that is no date counts as now.
  engine::Prefs::SetString(TimeManager::kLastOpenAppTime, "yesterday-ish");
  TimeManager::inter()->Init();
  EXPECT_FALSE(TimeManager::inter()->isNewDay());

  // The environment belongs to the whole process, so later tests would run under the changed
  // language. The test uses only EXPECT, so a failure above does not skip this.
  if (before) setenv("LANG", saved.c_str(), 1);
  else unsetenv("LANG");
  engine::Application::ReloadLocale();
}

TEST_F(RangeRulesTest, BoosterCountsAndItemUnlocksAreKept) {
  auto* booster = engine::Resources::Load<engine::GameObject>("Range/Boosters/MaxZoom")->GetComponent<ShootingGameBooster>();
  ASSERT_TRUE(booster);
  booster->Load();
  booster->ChangeCount(2);
  // The count stops at 0 instead of going to -3. Adding 3 then gives 3, where an unclamped count
  // would have ended at 0.
  booster->ChangeCount(-5);
  EXPECT_EQ(booster->count(), 0);
  booster->ChangeCount(3);
  EXPECT_EQ(engine::Prefs::GetInt("BoosterCountMaxZoom"), 3);

  auto* gun = engine::Resources::Load<engine::GameObject>("Range/Guns/Longbow")->GetComponent<ShootingGun>();
  ASSERT_TRUE(gun);
  gun->Load();
  EXPECT_FALSE(gun->isUnlock());
  gun->Unlock();
  // Clears the flag in memory, so the gun can be unlocked again only by the stored key.
  gun->playerUnlock = false;
  gun->Load();
  EXPECT_TRUE(gun->isUnlock());
  EXPECT_EQ(engine::Prefs::GetInt("UnlockLongbow"), 1);
}

}  // namespace
}  // namespace rangetest
