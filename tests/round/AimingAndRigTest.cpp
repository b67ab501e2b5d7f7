// Aiming by real drags in a closed loop, the drag handler's rules, the rig's equipment changes and
// the wrong-action mark, in a running level.
#include <cmath>

#include "app/events/EventDispatcher.h"
#include "app/events/EventStringEnum.h"
#include "data/ArchiveData.h"
#include "data/GamePlayData.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/Sprite.h"
#include "platform/engine/render/RenderTexture.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/TestPointer.h"
#include "round/CircleHitTarget.h"
#include "round/GameManager.h"
#include "round/GamingPlane.h"
#include "round/GunFireControl.h"
#include "round/LocalPlayer.h"
#include "round/PlayerDragCode.h"
#include "round/ScopeViewUV.h"
#include "tests/round/driver/RoundFixture.h"

namespace roundtest {
namespace {

using engine::ui::TestPointer;

EventManager& Bus() { return EventDispatcher::GetInstance().GetEventManagerInstance(); }

/// Yaw and pitch (degrees) of a direction: yaw about up from +Z, pitch positive downwards.
engine::Vector2 Angles(engine::Vector3 f) {
  // The direction must have length 1, as asin takes the height alone. {1, 0, 0} gives yaw 90 and
  // pitch 0; {0, 1, 0} gives pitch -90.
  return {std::atan2(f.x, f.z) * engine::mathf::Rad2Deg, std::asin(-f.y) * engine::mathf::Rad2Deg};
}

TEST_F(RoundTest, DraggingTurnsTheRigOntoTheCentreAndTheShotScoresTen) {
  EnterLevel(1);
  GameManager* gm = player->game();
  // The loop measures the scene camera's own direction, so it corrects whatever the rig really did
  // with the last drag.
  engine::Transform* eye = gm->selfPlayer->gunFireInstance->_sceneCamera->transform();
  // Start well off the target, as a player who has looked away.
  engine::Vector2 start = ScriptedPlayer::AimingAreaPoint();
  TestPointer::Down(start);
  ASSERT_TRUE(player->StepUntil([&] { return gm->_isCanFire; }, 3, "the aim"));
  // Yaw is set on the player's root and pitch on its pivot, here 8 degrees to the side and 5
  // degrees up.
  gm->selfPlayer->transform()->SetEulerAngles({0, 8, 0});
  gm->selfPlayer->pivot()->SetLocalEulerAngles({-5, 0, 0});
  const engine::Vector3 goal = ScriptedPlayer::RingPoint(*player->Ring(), 10);
  // Each frame the finger is held where its offset from the press gives the turn rate wanted.
  bool settled = false;
  // Gives up after 1200 frames, which is 20 seconds at 60 frames a second.
  for (int frame = 0; frame < 60 * 20 && !settled; ++frame) {
    engine::Vector2 want = Angles(player->LineOfFireTo(goal)), now = Angles(eye->forward());
    engine::Vector2 error = want - now;
    settled = std::fabs(error.x) < 0.03f && std::fabs(error.y) < 0.03f;
    // A pixel of offset turns the rig 0.06 degrees a second, and the offset is chosen to close the
    // error in a quarter of a second: 3 degrees ask for 200 pixels. The vertical part is negated
    // because pitch grows downwards and screen y upwards. Once settled the offset is zero, which
    // stops the turning.
    engine::Vector2 offset = settled ? engine::Vector2{0, 0} : engine::Vector2{error.x, -error.y} / (0.06f * 0.25f);
    // Errors above 4.5 degrees are held at 300 pixels, a little under the 320 at which the drag
    // handler itself stops counting.
    offset = glm::clamp(offset, engine::Vector2{-300, -300}, engine::Vector2{300, 300});
    TestPointer::Move(start + offset);
  }
  ASSERT_TRUE(settled) << "the drags never brought the aim onto the centre";
  EXPECT_NEAR(gm->_dragCode->maxX, 0, 1e-3) << "the finger is back where it pressed";
  // Letting go at the point of the press adds no drag, so the shot leaves along the settled aim.
  TestPointer::Up(start);
  ASSERT_TRUE(player->WaitNextShot());
  EXPECT_EQ(gm->TotalHittedRingNumber(), 10);
}

TEST_F(RoundTest, DragSumsAreClampedHeldAndLimitedToTheAimingRange) {
  EnterLevel(1);
  GameManager* gm = player->game();
  PlayerDragCode* drag = gm->_dragCode.get();
  engine::Transform* root = gm->selfPlayer->transform();
  engine::Vector2 start = ScriptedPlayer::AimingAreaPoint();
  TestPointer::Down(start);
  // The two moves add up to 500 pixels, of which the handler keeps 320: 320 * 0.06 = 19.2 degrees
  // a second.
  TestPointer::Move(start + engine::Vector2{250, 0});
  TestPointer::Move(start + engine::Vector2{500, 0});
  EXPECT_FLOAT_EQ(drag->maxX, 320) << "500 pixels give the top rate, 19.2 degrees a second";
  float before = root->eulerAngles().y;
  // No move is sent during this second, so the turn comes from the stored sum alone.
  player->Wait(1);
  EXPECT_NEAR(root->eulerAngles().y - before, 19.2f, 0.5f) << "the finger held still keeps the rig turning";
  // Five seconds at 19.2 degrees would make 96, so the limit is certainly reached.
  player->Wait(4);
  EXPECT_NEAR(root->eulerAngles().y, 60, 1e-3) << "no further right than 60 degrees";
  // A second finger starts nothing; its release is ignored.
  TestPointer::Down({100, 600}, 1);
  TestPointer::Up({100, 600}, 1);
  // The first finger still owns the drag.
  EXPECT_EQ(drag->currentFingerId, 0);
  // Drops both the sum and the finger while the finger is still down, so the rig must stop at
  // once. The angles are then compared exactly.
  drag->SetCannotDrag();
  EXPECT_EQ(drag->maxX, 0);
  EXPECT_EQ(drag->currentFingerId, PlayerDragCode::kNoFinger);
  float held = root->eulerAngles().y;
  player->Wait(0.5);
  EXPECT_EQ(root->eulerAngles().y, held);
  TestPointer::Up(start + engine::Vector2{500, 0});
  // A release normally fires, but this finger no longer belongs to the drag, so no bullet may
  // exist.
  EXPECT_FALSE(gm->currentFireBullet) << "the forgotten finger's release calls nothing";
}

TEST_F(RoundTest, APressWhileTheBulletFliesShowsTheMarkWhereTheFingerIsInTheCanvasUnits) {
  // Twice the reference screen: the canvas's units are half a pixel each.
  engine::Input::SetScreenSize(1500, 2668);
  EnterLevel(1);
  GameManager* gm = player->game();
  engine::ui::TestPointer::Down(ScriptedPlayer::AimingAreaPoint());
  ASSERT_TRUE(player->StepUntil([&] { return gm->_isCanFire; }, 3, "the aim"));
  player->AimAt(ScriptedPlayer::RingPoint(*player->Ring(), 10));
  TestPointer::Up(ScriptedPlayer::AimingAreaPoint());
  // The bullet exists as soon as the finger lifts, so the next press is sure to come during its
  // flight.
  ASSERT_TRUE(gm->currentFireBullet);
  TestPointer::Down({1050, 1734});
  auto* mark = GamingPlane::Instance->_wrongActionTips.get();
  ASSERT_TRUE(mark->gameObject()->activeInHierarchy());
  auto* rt = dynamic_cast<engine::ui::RectTransform*>(mark->transform());
  // The screen's centre is (750, 1334). The press lies 300 pixels right of it and 400 above, which
  // is 150 and 200 canvas units.
  EXPECT_NEAR(rt->anchoredPosition().x, (1050 - 750) / 2.f, 0.5f);
  EXPECT_NEAR(rt->anchoredPosition().y, (1734 - 1334) / 2.f, 0.5f);
  // Converts the mark's place back to screen pixels, which shows that it lies under the finger and
  // not merely at the expected anchored position.
  auto c = TestPointer::ScreenPoint(*mark->gameObject());
  EXPECT_NEAR(c->x, 1050, 1);
  EXPECT_NEAR(c->y, 1734, 1);
  TestPointer::Up({1050, 1734});
  EXPECT_EQ(gm->BulletNum(), 4) << "the press started no second shot";
}

TEST_F(RoundTest, AnUnknownItemFallsBackToTheFirstAndANewWeaponBringsItsOwnScope) {
  EnterLevel(1);
  LocalPlayer* rig = player->rig();
  GunFireControl* gun = rig->gunFireInstance.get();
  ASSERT_EQ(rig->currentWeaponInfo->itemId, 1);
  // No item has this id, so the rig has to fall back and still end up with a bullet prefab to
  // fire.
  Bus().TriggerEvent(EventStringEnum::OnSelectedBulletChanged, 99, false);
  EXPECT_EQ(rig->currentBulletInfo->itemId, 1) << "a stale bullet id reads as bullet 1";
  EXPECT_TRUE(gun->_bulletPrefab);
  EXPECT_TRUE(engine::Log::CapturedContains("No item 99"));
  // A weapon change while carrying a weapon and a scope: the new model's scope and muzzle.
  Bus().TriggerEvent(EventStringEnum::OnSelectedWeaponChanged, 2, false);
  player->Wait(0.1);
  EXPECT_EQ(rig->currentWeaponInfo->itemId, 2);
  ASSERT_TRUE(rig->_currentScope);
  EXPECT_TRUE(rig->_currentScope->transform()->IsChildOf(rig->_currentWeapon->transform()));
  // The gun and the rig must name the same muzzle, and it must sit on the new model. A muzzle left
  // from the old weapon would fire from the wrong place.
  EXPECT_EQ(gun->_firePositionTrans.get(), rig->_currentFireTrans.get());
  EXPECT_TRUE(gun->_firePositionTrans->IsChildOf(rig->_currentWeapon->transform()));
  EXPECT_EQ(rig->_currentWeapon->layer(), 8) << "drawn by the gun camera";
  // A real shot shows that the new weapon, scope and muzzle work together, beyond the links
  // checked above.
  ASSERT_TRUE(player->ShootRing(10));
  EXPECT_EQ(player->game()->TotalHittedRingNumber(), 10);
}

TEST_F(RoundTest, ALentWeaponComesWithItsOwnScopeAndTheLentBullet) {
  // The lent ids are stored before the level is entered, because the rig is checked straight after
  // it starts.
  ArchiveData::GetInstance().SetTryWeaponID(3);
  ArchiveData::GetInstance().SetTryBulletID(4);
  EnterLevel(1);
  LocalPlayer* rig = player->rig();
  auto weapon = GamePlayData::Instance().GetPackageItemInfoByTypeAndId(PackageItemType::Weapon, 3);
  EXPECT_EQ(rig->currentWeaponInfo->itemId, 3);
  // The scope follows from the weapon's own data, so lending a weapon needs no third id.
  EXPECT_EQ(rig->currentScopeInfo->itemId, weapon->ScopeId);
  EXPECT_EQ(rig->currentBulletInfo->itemId, 4);
  EXPECT_EQ(ArchiveData::GetInstance().GetTryWeaponID(), 3) << "the lent ids stay stored";
  // Weapon 3 is a shotgun: its crosshair, and the scene camera zooms rather than a scope.
  auto* aim = GamingPlane::Instance->_aimObject->GetComponent<engine::ui::Image>();
  EXPECT_EQ(aim->sprite()->name(), "AimWeapon3");
  TestPointer::Down(ScriptedPlayer::AimingAreaPoint());
  ASSERT_TRUE(player->StepUntil([&] { return player->game()->_isCanFire; }, 3, "the aim"));
  player->Wait(0.5);
  EXPECT_TRUE(GamingPlane::Instance->_aimObject->activeSelf());
  // A narrower field of view than 70 degrees means that the scene camera has zoomed in.
  EXPECT_LT(rig->gunFireInstance->_sceneCamera->fieldOfView(), 70);
  EXPECT_FALSE(rig->gunFireInstance->_gunScoperViewCamera->enabled());
  TestPointer::Up(ScriptedPlayer::AimingAreaPoint());
}

}  // namespace
}  // namespace roundtest

namespace roundtest {
namespace {

TEST_F(RoundTest, TheScopePictureFollowsTheWindowsSize) {
  EnterLevel(1);
  ScopeViewUV* scope = player->rig()->_currentScope.get();
  ASSERT_TRUE(scope && scope->rt);
  EXPECT_EQ(scope->rt->width(), 750);
  EXPECT_EQ(scope->rt->height(), 1334);
  // The size changes in the middle of the level, and a single step must be enough for the texture
  // to follow.
  engine::Input::SetScreenSize(600, 1000);
  harness->Step();
  EXPECT_EQ(scope->rt->width(), 600);
  EXPECT_EQ(scope->rt->height(), 1000);
  // The camera must draw into the texture the scope now holds; otherwise the scope would show a
  // picture that is no longer updated.
  EXPECT_EQ(scope->scopeCamera->targetTexture(), scope->rt.get());
  ASSERT_TRUE(player->ShootRing(10));
  EXPECT_EQ(player->game()->TotalHittedRingNumber(), 10);
}

}  // namespace
}  // namespace roundtest
