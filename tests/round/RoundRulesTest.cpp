// The round's rules on small fixtures: ring and body zones, the wind arrow, the wind factor and
// bullet speed, the camera shake, the distance markers, the score pop-up and the top bar's stars.
#include <set>

#include <gtest/gtest.h>

#include "app/utility/AppText.h"
#include "data/PackageItemInfo.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Harness.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/engine/render/Sprite.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "round/CameraShake.h"
#include "round/CircleHitTarget.h"
#include "round/GameManager.h"
#include "round/GunFireControl.h"
#include "round/HumanHitTarget.h"
#include "round/LandMarks.h"
#include "round/LocalPlayer.h"
#include "round/LocalSniperStar.h"
#include "round/LocalSniperTop.h"
#include "round/ScorePoint.h"

namespace {

using engine::GameObject;
using engine::Vector3;

// Small object trees are built by hand, and one scoring, wind, camera or screen class at a time is
// called directly, with its results read from return values and fields. Components that need
// children or fields at start-up are added to an inactive root, filled in, and then woken by
// activating it; activating sooner would start them with their set-up incomplete. An engine
// harness has to exist before objects are made, so it comes first in a test or sits in the
// fixture. Child positions are local to the parent, because the helper attaches before it sets
// them.
GameObject* Child(GameObject* parent, const char* name, const Vector3& at = {0, 0, 0}) {
  GameObject* go = GameObject::Create(name);
  go->transform()->SetParent(parent->transform(), false);
  go->transform()->SetLocalPosition(at);
  return go;
}

TEST(RingZonesTest, RingTargetsScoreByTheirScaledRadiiAndTheInnerRingTakesAnEdge) {
  engine::testing::Harness h;
  GameObject* go = GameObject::Create("Ring");
  go->SetActive(false);
  auto* ring = go->AddComponent<CircleHitTarget>();
  ring->scale = 1.2f;
  ring->circleTransform = Child(go, "Centre")->transform();
  go->SetActive(true);
  const std::pair<float, int> cases[] = {{0, 10},     {0.24f, 10}, {0.2401f, 9}, {0.42f, 9}, {0.636f, 8},
                                         {0.84f, 7},  {1.0f, 6},   {1.044f, 6},  {1.05f, 0}, {5, 0}};
  for (auto [d, expected] : cases) {
    ring->SetHitPoint({d, 0, 0});
    EXPECT_EQ(ring->HitRingNum(), expected) << "at " << d;
  }
  EXPECT_EQ(HitTarget::instance.get(), ring);
  EXPECT_EQ(ring->BattleMiddlePosition.get(), ring->circleTransform.get());
}

// The zones are measured from two centres, the heart at height 2 and the head at height 3. A hit
// at height 3.05 is 1.05 from the heart, outside its zones, so the head decides and gives 12.
// Around the heart the score drops from 6 to 0 between 0.51 and 0.52.
TEST(RingZonesTest, TheSilhouetteScoresTheHeartFirstThenTheHead) {
  engine::testing::Harness h;
  GameObject* go = GameObject::Create("Figure");
  go->SetActive(false);
  auto* figure = go->AddComponent<HumanHitTarget>();
  // The order matters: index 0 is the heart and index 1 the head, and the last check expects the
  // head as the middle position.
  figure->circleTransform = {Child(go, "Heart", {0, 2, 0})->transform(), Child(go, "Head", {0, 3, 0})->transform()};
  go->SetActive(true);
  const std::pair<Vector3, int> cases[] = {{{0, 2, 0}, 10},        {{0.088f, 2, 0}, 10}, {{0.3f, 2, 0}, 8},
                                           {{0.51f, 2, 0}, 6},     {{0.52f, 2, 0}, 0},   {{0, 3.05f, 0}, 12},
                                           {{0, 3.1f, 0}, 3},      {{0, 3.2f, 0}, 0},    {{1, 1, 0}, 0}};
  for (auto [p, expected] : cases) {
    figure->SetHitPoint(p);
    EXPECT_EQ(figure->HitRingNum(), expected) << "at " << p.x << "," << p.y;
  }
  EXPECT_EQ(figure->hitModelType(), HitTagetModelType::Human);
  EXPECT_EQ(figure->BattleMiddlePosition.get(), figure->circleTransform[1].get());
}

// A rig turned by 180 degrees gives wind (0.3, 0.3) the angle that (-0.3, 0.3) has unturned, -225,
// so x is mirrored. A quarter turn leaves it at 45. Angles are compared as plain numbers, so 135
// would fail where -225 is expected although both point the same way.
TEST(WindTest, TheArrowPointsWithTheWindAndATurnedRigSeesItMirrored) {
  engine::testing::Harness h;
  auto* gm = GameObject::Create("GameManager")->AddComponent<GameManager>();
  struct Case {
    float x, y, yaw, angle;
  };
  const Case cases[] = {{0.3f, 0.3f, 0, 45},   {0.3f, -0.3f, 0, -45}, {-0.3f, -0.3f, 0, -135},
                        {-0.3f, 0.3f, 0, -225}, {0, 1, 0, 0},          {0, -1, 0, 180},
                        {-1, 0, 0, 90},         {1, 0, 0, -90},        {0, 0, 0, 0},
                        {0.3f, 0.3f, 180, -225}, {0.3f, 0.3f, 90, 45}};
  for (const Case& c : cases) {
    gm->oldTargetModelRotation = {0, c.yaw, 0};
    // The vertical part goes in first and the horizontal second, the reverse of the order in the
    // case table.
    EXPECT_NEAR(gm->GetArrowAngle(c.y, c.x), c.angle, 1e-3) << c.x << "," << c.y << " turned " << c.yaw;
  }
}

// The bullet's second number lowers the wind factor from 0.011 by 0.0001 a point: 50 gives 0.011 -
// 0.005 = 0.006, and 110 gives 0. The first numbers of bullet and weapon are added as percentages
// to a speed of 20, so 10 and 20 give 20 * 1.3 = 26. Missing numbers count as no bonus.
TEST(WindTest, TheBulletsWindResistanceAndTheSpeedBonusesComeFromTheirRecords) {
  engine::testing::Harness h;
  auto* rig = GameObject::Create("Rig")->AddComponent<LocalPlayer>();
  auto item = [](std::vector<int> amounts) {
    auto info = std::make_shared<PackageItemInfo>();
    info->_addAttributeNumList = std::move(amounts);
    return info;
  };
  struct Case {
    std::vector<int> bullet, weapon;
    float k, speed;
  };
  const Case cases[] = {{{10, 50}, {20}, 0.006f, 26}, {{10, 110}, {20}, 0, 26}, {{10}, {20}, 0.011f, 26},
                        {{}, {}, 0.011f, 20}};
  for (const Case& c : cases) {
    rig->currentBulletInfo = item(c.bullet);
    rig->currentWeaponInfo = item(c.weapon);
    EXPECT_NEAR(GunFireControl::WindFactor(rig), c.k, 1e-6);
    EXPECT_NEAR(GunFireControl::BulletSpeed(rig), c.speed, 1e-4);
  }
  // With no rig the speed falls back to the base value.
  EXPECT_FLOAT_EQ(GunFireControl::BulletSpeed(nullptr), 20);
}

TEST(CameraShakeTest, RandomMovesWithinTheRadiusThenBackToWhereTheCameraStood) {
  engine::testing::Harness h;
  GameObject* cam = GameObject::Create("BulletCamera");
  cam->transform()->SetPosition({1, 2, 3});
  auto* shake = cam->AddComponent<CameraShake>();
  // The second round runs on the same component, which shows that a finished shake can start again
  // and that the resting position has not drifted.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    shake->ToShake();
    std::set<std::tuple<float, float, float>> targets;
    int frames = 0;
    // The frame limit turns a shake that never stops into a failed check below instead of a
    // hanging test.
    while (shake->isShake && frames++ < 600) {
      Vector3 off = shake->toPosition - Vector3{1, 2, 3};
      EXPECT_LE(std::max({std::fabs(off.x), std::fabs(off.y), std::fabs(off.z)}), 0.15f + 1e-5f);
      // Several frames share one target, so a set counts the moves and not the frames. A zero
      // offset is the way back to rest and is left out.
      if (off != Vector3(0)) targets.insert({off.x, off.y, off.z});
      h.Step();
    }
    EXPECT_FALSE(shake->isShake);
    EXPECT_EQ(cam->transform()->position(), Vector3(1, 2, 3));
    EXPECT_EQ(int(targets.size()), round == 0 ? 8 : 7) << "the first shake has one move more";
  }
}

// The left side is collected before the right. "x30" stops everything, so "40" is missing from the
// left list and the right list stays empty, while 10 and 20 still work.
TEST(LandMarksTest, MarkersShowUpToTheDistanceAndABadNameEndsTheSetUp) {
  engine::testing::Harness h;
  GameObject* root = GameObject::Create("LandMarks");
  root->SetActive(false);
  GameObject* left = Child(root, "LeftLandMark");
  for (const char* n : {"10", "20", "x30", "40"}) Child(left, n);
  GameObject* right = Child(root, "RightLandMark");
  for (const char* n : {"10", "20"}) Child(right, n);
  auto* marks = root->AddComponent<LandMarks>();
  root->SetActive(true);
  EXPECT_EQ(marks->_leftLandMarks.size(), 2u) << "collected up to the bad name";
  EXPECT_TRUE(marks->_rightLandMarks.empty()) << "and nothing after it";
  GameObject* target = GameObject::Create("Target");
  auto* t = target->AddComponent<HitTarget>();
  // The distance loses its fraction before the comparison, so 19.9 does not reach the marker at
  // 20.
  t->ShowDistance(19.9f);
  EXPECT_TRUE(left->transform()->Find("10")->gameObject()->activeSelf());
  EXPECT_FALSE(left->transform()->Find("20")->gameObject()->activeSelf()) << "19.9 is 19";
  t->ShowDistance(20);
  EXPECT_TRUE(left->transform()->Find("20")->gameObject()->activeSelf());
}

// The test framework builds a new fixture for every test, so the two screen tests share no engine
// objects.
class ScreenPartsTest : public ::testing::Test {
 protected:
  engine::testing::Harness h;
};

TEST_F(ScreenPartsTest, ThePopUpShowsOneOrTwoDigitsTheNumberPastThatAndADistance) {
  GameObject* go = GameObject::Create("ScorePoint", "RectTransform");
  go->SetActive(false);
  GameObject* digits = GameObject::Create("Digits", "RectTransform");
  digits->transform()->SetParent(go->transform(), false);
  // The test assigns no image or text to the component, so the names and nesting given here are
  // what it finds its parts by.
  for (const char* n : {"Image_SingleBit", "Image_TenBit"}) {
    GameObject* d = GameObject::Create(n, "RectTransform");
    d->transform()->SetParent(digits->transform(), false);
    d->AddComponent<engine::ui::Image>();
  }
  GameObject* text = GameObject::Create("Text_Distance", "RectTransform");
  text->transform()->SetParent(go->transform(), false);
  text->AddComponent<engine::ui::Text>();
  auto* pop = go->AddComponent<ScorePoint>();
  go->SetActive(true);
  auto sprite = [](engine::ui::Image* i) { return i->sprite() ? i->sprite()->name() : std::string(); };
  pop->SetScore(7, false);
  EXPECT_EQ(sprite(pop->_singleBitImage.get()), "Num_7");
  EXPECT_FALSE(pop->_tenBitImage->enabled());
  // With two digits the leading one goes to _singleBitImage and the second to _tenBitImage. With
  // one digit the second image is switched off.
  pop->SetScore(12, false);
  EXPECT_EQ(sprite(pop->_singleBitImage.get()), "Num_1");
  EXPECT_EQ(sprite(pop->_tenBitImage.get()), "Num_2");
  EXPECT_TRUE(digits->activeSelf());
  pop->SetScore(150, false);
  EXPECT_FALSE(digits->activeSelf()) << "no digit picture for three digits";
  EXPECT_EQ(pop->_txtDistance->text(), "150");
  pop->SetDistance(3.14159f);
  EXPECT_EQ(pop->_txtDistance->text(), "3.14cm");
  pop->SetDistance(-1);
  EXPECT_EQ(pop->_txtDistance->text(), AppText(48));
  // A miss and a person hit show nothing; a timed-out shot shows its 0.
  for (auto [score, overTime, shows] : {std::tuple{0, false, false}, {-10, false, false}, {0, true, true}}) {
    // Setting 99 first leaves a known Num_9 on the image. If it is still there after the next
    // call, that call changed nothing; Num_0 shows that the score was drawn.
    pop->SetScore(99, false);
    pop->SetScore(score, overTime);
    EXPECT_EQ(sprite(pop->_singleBitImage.get()), shows ? "Num_0" : "Num_9") << score << " " << overTime;
  }
}

// The highest target fills the bar, so a star's x is width * target / highest: 600 * 30 / 90 =
// 200, then 400 and 600. The holder is moved, not the star inside it.
TEST_F(ScreenPartsTest, StarsSitAtTheirMedalOnTheBarAndLightOnlyAboveIt) {
  GameObject* bar = GameObject::Create("LocalSniperTop", "RectTransform");
  bar->SetActive(false);
  GameObject* slider = GameObject::Create("Image_Slider", "RectTransform");
  slider->transform()->SetParent(bar->transform(), false);
  // The width has to be set before Init, which works out the star positions from it.
  dynamic_cast<engine::ui::RectTransform*>(slider->transform())->SetSizeDelta({600, 16});
  slider->AddComponent<engine::ui::Image>();
  GameObject* stars = GameObject::Create("Star_Parent", "RectTransform");
  stars->transform()->SetParent(bar->transform(), false);
  std::vector<GameObject*> holders;
  for (int i = 0; i < 3; ++i) {
    GameObject* holder = GameObject::Create("Star" + std::to_string(i), "RectTransform");
    holder->transform()->SetParent(stars->transform(), false);
    GameObject* star = GameObject::Create("Star", "RectTransform");
    star->transform()->SetParent(holder->transform(), false);
    star->AddComponent<LocalSniperStar>();
    holders.push_back(holder);
  }
  auto* top = bar->AddComponent<LocalSniperTop>();
  bar->SetActive(true);
  LocalGameLevelInfo level;
  level.eachStarTargetScore = {30, 60, 90};
  level.totalBulletNum = 5;
  top->Init(level);
  for (int i = 0; i < 3; ++i)
    EXPECT_FLOAT_EQ(dynamic_cast<engine::ui::RectTransform*>(holders[std::size_t(i)]->transform())->anchoredPosition().x,
                    200.f * float(i + 1));
  top->UpdateScore(30, true);
  EXPECT_FALSE(top->_starList[0]->_isPlayAni) << "reaching the bronze score is not enough";
  // Scores add up over the calls: 30 + 1 = 31 passes the first target of 30, while the second star
  // waits for more than 60.
  top->UpdateScore(1, true);
  EXPECT_TRUE(top->_starList[0]->_isPlayAni);
  EXPECT_FALSE(top->_starList[1]->_isPlayAni);
}

}  // namespace
