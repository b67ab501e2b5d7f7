// Levels with every kind of target, played by the scripted player: balloons used up and clusters
// that are not, bottles pierced in a row, barrels that blast their neighbours, bystanders, deer,
// saucers that pop, and movers that stand still while a bullet flies.
#include <algorithm>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Objects.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/ui/TestPointer.h"
#include "round/BalloonTarget.h"
#include "round/ExplosionTarget.h"
#include "round/GameManager.h"
#include "round/GamingPlane.h"
#include "round/PeopleTarget.h"
#include "round/TargetMovers.h"
#include "tests/round/driver/RoundFixture.h"

namespace roundtest {
namespace {

// The pointers are plain and keep nothing alive, so gather them again after a scene change rather
// than hold on to them.
template <class T>
std::vector<T*> All() {
  std::vector<T*> out;
  for (T* t : engine::FindObjectsOfType<T>()) out.push_back(t);
  return out;
}

// The tagged surfaces still standing below `kind` targets, nearest the range's middle first.
std::vector<engine::Collider*> Surfaces(HitTagetModelType kind) {
  // A target with several tagged colliders gives several entries, so the size counts surfaces and
  // not targets.
  std::vector<engine::Collider*> out;
  for (auto* t : All<HitTarget>())
    if (t->hitModelType() == kind)
      for (auto* c : t->GetComponentsInChildren<engine::Collider>())
        if (c->CompareTag("SniperTarget")) out.push_back(c);
  // The order goes by distance from x = 0 on either side: centres at -3, 1 and 2 come out as 1, 2,
  // -3. So front() is the surface nearest the middle and back() the farthest; equal distances may
  // come in either order.
  std::sort(out.begin(), out.end(), [](auto* a, auto* b) {
    return std::fabs(a->bounds().center.x) < std::fabs(b->bounds().center.x);
  });
  return out;
}

// Shoot aims at the centre of the collider's bounds and also names that collider as the one the
// bullet must meet first. If something else stands in the way, the shot fails before the trigger
// is let go, instead of giving a misleading score.
class TargetKindsRoundTest : public RoundTest {
 protected:
  ::testing::AssertionResult Shoot(engine::Collider* c, ShotReport* report) {
    return player->ShootAt(c->bounds().center, c, report);
  }
};

TEST_F(TargetKindsRoundTest, Level4IsClearedByShootingEveryBalloon) {
  EnterLevel(4);
  auto balloons = Surfaces(HitTagetModelType::Ballon);
  ASSERT_EQ(balloons.size(), 8u);
  // The list is gathered once, before the first shot, so the loop reaches all eight surfaces
  // although the earlier ones have been switched off by then.
  for (auto* balloon : balloons) {
    ShotReport shot;
    ASSERT_TRUE(Shoot(balloon, &shot));
    EXPECT_EQ(shot.delta(), 5);
    EXPECT_FALSE(balloon->gameObject()->activeInHierarchy()) << "a shot balloon pops";
  }
  // A bullet is still left here, so it is the lack of targets that ends the game and not the lack
  // of bullets.
  EXPECT_EQ(player->game()->CurrentGameState(), GameState::End) << "the last balloon ends the game, one bullet to spare";
  EXPECT_EQ(player->game()->BulletNum(), 1);
  ASSERT_TRUE(player->WaitResultScreen());
}

TEST_F(TargetKindsRoundTest, Level32EndsByBulletsAndAPoppedBalloonCannotScoreAgain) {
  EnterLevel(32);
  const int bullets = player->game()->BulletNum();
  for (int i = 0; i < bullets; ++i) {
    // The surfaces are gathered afresh before each shot. A popped balloon has to be missing from
    // the new list, or front() could offer it again and the line-of-fire check in ShootAt would
    // fail.
    auto balloons = Surfaces(HitTagetModelType::Saucer);
    ASSERT_FALSE(balloons.empty());
    ShotReport shot;
    ASSERT_TRUE(Shoot(balloons.front(), &shot));
    EXPECT_EQ(shot.delta(), 15) << "shot " << i;
    EXPECT_FALSE(balloons.front()->gameObject()->activeInHierarchy());
    // Before the last bullet the game must still be running; the last one is left out because
    // spending it is what ends the game.
    if (i + 1 < bullets) {
      EXPECT_NE(player->game()->CurrentGameState(), GameState::End) << "clusters are never used up";
    }
  }
  EXPECT_EQ(player->game()->CurrentGameState(), GameState::End);
  EXPECT_EQ(player->game()->TotalHittedRingNumber(), 15 * bullets);
}

TEST_F(TargetKindsRoundTest, Level9OneShotPiercesTwoBottles) {
  EnterLevel(9);
  // A front bottle with a raised one straight behind it on the line of fire.
  auto bottles = Surfaces(HitTagetModelType::Beer);
  ShotReport shot;
  bool fired = false;
  for (auto* front : bottles) {
    // Aiming 0.3 above the centre still meets the front bottle, and lets the bullet carry on into
    // the raised one behind it.
    engine::Vector3 p = front->bounds().center + engine::Vector3(0, 0.3f, 0);
    // Bottles standing beyond z = 20.5 are passed over as the back row; the first one nearer than
    // that is shot, and the loop stops there.
    if (front->transform()->position().z > 20.5f) continue;
    ASSERT_TRUE(player->ShootAt(p, front, &shot));
    fired = true;
    break;
  }
  ASSERT_TRUE(fired);
  int broken = 0;
  // This walks the list taken before the shot, since the broken bottles are found by being
  // inactive. Two broken ones must give 10 points, three must give 15.
  for (auto* b : bottles)
    if (!b->gameObject()->activeInHierarchy()) ++broken;
  EXPECT_GE(broken, 2) << "the bullet goes on through the first bottle";
  EXPECT_EQ(shot.delta(), 5 * broken) << "every broken bottle scores";
}

TEST_F(TargetKindsRoundTest, Level22ABarrelBlastShattersTheBottlesAroundIt) {
  EnterLevel(22);
  auto barrels = Surfaces(HitTagetModelType::Explosion);
  ASSERT_EQ(barrels.size(), 3u);
  // Each call gathers the bottles again and adds 1 for an active one and 0 for an inactive one, so
  // it can be compared before and after the blast.
  const auto standing = [] {
    int n = 0;
    for (auto* b : Surfaces(HitTagetModelType::Beer)) n += b->gameObject()->activeInHierarchy();
    return n;
  };
  ASSERT_EQ(standing(), 20);
  ShotReport shot;
  ASSERT_TRUE(Shoot(barrels.front(), &shot));
  // The change covers the whole shot, so the bottles shattered by the blast bring no points
  // either.
  EXPECT_EQ(shot.delta(), 0) << "the blast scores nothing itself";
  // Going from 20 to 13 or fewer means that at least seven bottles fell to one barrel.
  EXPECT_LE(standing(), 13) << "the bottles by the drum are gone";
  EXPECT_FALSE(barrels.front()->GetComponentInParent<ExplosionTarget>()->youtong->activeSelf());
}

TEST_F(TargetKindsRoundTest, Level18ABystanderHitCostsTenAndDiesOnce) {
  EnterLevel(18);
  auto people = Surfaces(HitTagetModelType::People);
  ASSERT_GE(people.size(), 2u);
  // The person is looked up before the shot, while the surface that was hit is sure to be in
  // place.
  auto* person = people.back()->GetComponentInParent<PeopleTarget>();
  ShotReport shot;
  ASSERT_TRUE(Shoot(people.back(), &shot));
  EXPECT_EQ(shot.delta(), -10);
  EXPECT_TRUE(person->isDead);
  EXPECT_NE(player->game()->CurrentGameState(), GameState::End) << "people are not targets to clear";
}

class FifteenPointTargetTest : public TargetKindsRoundTest,
                               public ::testing::WithParamInterface<std::pair<int, HitTagetModelType>> {};

TEST_P(FifteenPointTargetTest, ScoresFifteenOnce) {
  auto [level, kind] = GetParam();
  EnterLevel(level);
  auto surfaces = Surfaces(kind);
  ASSERT_FALSE(surfaces.empty());
  // The owning target is remembered before the shot so that it can be told apart afterwards.
  // Comparing owners rather than colliders also catches a second surface of the same saucer that
  // was left standing.
  auto* target = surfaces.front()->GetComponentInParent<BalloonTarget>();
  ShotReport shot;
  ASSERT_TRUE(Shoot(surfaces.front(), &shot));
  EXPECT_EQ(shot.delta(), 15);
  if (kind == HitTagetModelType::Saucer) {
    EXPECT_FALSE(surfaces.front()->gameObject()->activeInHierarchy()) << "a shot saucer is gone";
    for (auto* c : Surfaces(kind)) EXPECT_NE(c->GetComponentInParent<BalloonTarget>(), target) << "it cannot score again";
  }
}

// Level 30 checks the score alone; level 25 also runs the saucer branch, where the target must
// disappear.
INSTANTIATE_TEST_SUITE_P(DeerAndSaucers, FifteenPointTargetTest,
                         ::testing::Values(std::pair{30, HitTagetModelType::Animal}, std::pair{25, HitTagetModelType::Saucer}));

TEST_F(TargetKindsRoundTest, MoversStandStillFromTheShotUntilTwoAndAHalfSecondsAfterTheBullet) {
  EnterLevel(6);
  auto* slider = All<SelfDoMove>().at(0);
  GameManager* gm = player->game();
  auto x = [&] { return slider->transform()->localPosition().x; };
  engine::ui::TestPointer::Down(ScriptedPlayer::AimingAreaPoint());
  ASSERT_TRUE(player->StepUntil([&] { return gm->_isCanFire; }, 3, "the aim"));
  float before = x();
  player->Wait(0.5);
  EXPECT_NE(x(), before) << "it moves while the player aims";
  engine::ui::TestPointer::Up(ScriptedPlayer::AimingAreaPoint());
  // Either sign counts as the shot, as the fired flag and the bullet need not show in the same
  // frame.
  ASSERT_TRUE(player->StepUntil([&] { return gm->_isFired || gm->currentFireBullet; }, 1, "the shot"));
  const float atShot = x();
  ASSERT_TRUE(player->StepUntil([&] { return !gm->currentFireBullet; }, 10, "the bullet's last step"));
  // The comparison is exact on purpose: a mover that crept by even a tiny step would fail it.
  EXPECT_EQ(x(), atShot) << "still while the bullet flies";
  // The waits of 2.4 s and then 0.2 s put the two checks at 2.4 s and 2.6 s after the bullet, on
  // either side of the 2.5 s limit.
  player->Wait(2.4);
  EXPECT_EQ(x(), atShot) << "still until 2.5 s after the bullet";
  player->Wait(0.2);
  EXPECT_NE(x(), atShot) << "then it goes on";
}

}  // namespace
}  // namespace roundtest
