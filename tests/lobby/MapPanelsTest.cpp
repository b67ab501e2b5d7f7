// The panels beside the map: the level reward boxes and the try-weapon slot machine.
#include <algorithm>
#include <vector>

#include "app/windows/UIMainController.h"
#include "data/ArchiveData.h"
#include "data/GamePlayData.h"
#include "economy/AdIronSourcesManager.h"
#include "economy/Package.h"
#include "lobby/SingleGameLevel.h"
#include "lobby/SingleLevelRewardPlane.h"
#include "lobby/SingleLevelSlotPlane.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/render/Animator.h"
#include "platform/engine/render/Sprite.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "tests/lobby/LobbyFixture.h"

namespace {
// Null while the map is not open. The result belongs to the map's window, so it must be looked up
// again after a restart of the game.
SingleLevelRewardPlane* Boxes() {
  return SingleGameLevel::instance ? SingleGameLevel::instance->GetComponentInChildren<SingleLevelRewardPlane>(true) : nullptr;
}
SingleLevelSlotPlane* Slot() {
  return SingleGameLevel::instance ? SingleGameLevel::instance->GetComponentInChildren<SingleLevelSlotPlane>(true) : nullptr;
}
bool Shown(const engine::Ref<engine::GameObject>& go) { return go && go->activeSelf(); }
}  // namespace

TEST(RewardBoxFill, QuartersBetweenTheUnlockLevels) {
  const std::vector<int> u{3, 7, 12, 30, 60};
  struct Row {
    int level;
    float fill;
  } rows[] = {{1, 0}, {3, 0}, {5, 0.125f}, {7, 0.25f}, {21, 0.625f}, {30, 0.75f}, {45, 0.875f}, {60, 1}};
  for (const Row& r : rows) EXPECT_FLOAT_EQ(SingleLevelRewardPlane::ProgressFill(r.level, u), r.fill) << r.level;
}

// Follows one claim through everything it changes: the owned list, the equipped weapon and scope,
// the stored claim, the window on top and the quick view. It then restarts the game on the same
// data to show that the claim was saved and not just held in memory.
TEST_F(LobbyTest, AtLevelThreeTheFirstBoxIsReadyAndClaimingItArmsThePlayer) {
  SetProgress(3);
  ASSERT_TRUE(StartInLobby());
  OpenMap();
  SingleLevelRewardPlane* boxes = Boxes();
  ASSERT_NE(boxes, nullptr);
  EXPECT_EQ(boxes->quickIndex, 0);
  EXPECT_TRUE(Shown(boxes->_quickBtnEffect)) << "box 0 glows: it is ready";
  // Level 3 is the first unlock level, so the bar is still empty although box 0 is ready.
  EXPECT_FLOAT_EQ(boxes->_progressFill->fillAmount(), 0);
  EXPECT_EQ(boxes->_totalLevelProgressText->text(), "3/60");
  EXPECT_EQ(boxes->_quickLevelText->text(), "3");
  EXPECT_TRUE(Shown(boxes->_firstClickTurtoise));

  ASSERT_TRUE(Click(boxes->_quickBtn->gameObject()));
  GamePlayData& d = GamePlayData::Instance();
  EXPECT_TRUE(std::count(d.ownedWeaponIDList.begin(), d.ownedWeaponIDList.end(), 3));
  EXPECT_EQ(d.CurrentEquipWeaponId(), 3);
  // The scope is not named by the box: it follows from the weapon, whose item data holds the scope
  // to equip with it.
  EXPECT_EQ(d.CurrentEquipScopeID(), d.GetPackageItemInfoByTypeAndId(PackageItemType::Weapon, 3)->ScopeId);
  EXPECT_TRUE(ArchiveData::GetInstance().GetRewardBox(0));
  // This stored count is what keeps the first-click hint from showing again.
  EXPECT_EQ(ArchiveData::GetInstance().GetFirstRewardBtnTip(), 1);
  ASSERT_EQ(MainTop(), UIType::Package);
  auto* package = Window<Package>(UIType::Package);
  EXPECT_EQ(package->_currentGoodsItemType, GoodsType::Owned) << "the inventory lists the owned weapons";
  EXPECT_EQ(package->_currentPackageItemType, PackageItemType::Weapon);
  // The quick view moves on to box 1, still locked.
  EXPECT_EQ(boxes->quickIndex, 1);
  EXPECT_EQ(boxes->_quickLevelText->text(), "7");
  EXPECT_FALSE(Shown(boxes->_quickBtnEffect));
  EXPECT_FALSE(Shown(boxes->_firstClickTurtoise));

  // A new run on the same device keeps the claim and the equipment.
  harness->KeepDataDir();
  // The folder's name is copied out now, because the harness that knows it does not survive the
  // restart below.
  const std::string dir = harness->dataDir();
  harness->Step();  // the settings reach the disk at the end of a frame
  TearDown();
  SetUp();
  // The harness in place after SetUp() is replaced by one on the kept folder, otherwise the run
  // would start without the saved claim.
  harness = std::make_unique<engine::testing::Harness>(dir);
  ASSERT_TRUE(StartInLobby());
  EXPECT_TRUE(ArchiveData::GetInstance().GetRewardBox(0));
  EXPECT_EQ(GamePlayData::Instance().CurrentEquipWeaponId(), 3);
  OpenMap();
  // Boxes() is called anew because the earlier pointer belonged to the window of the previous run.
  EXPECT_EQ(Boxes()->quickIndex, 1);
}

// Level 8 with box 0 claimed gives all three states at once: box 0 claimed, box 1 ready from level
// 7, and box 2 locked until level 12.
TEST_F(LobbyTest, ALockedOrClaimedBoxOnlyTogglesItsMessage) {
  SetProgress(8);
  engine::Prefs::SetInt("RewardBoxGot0", 1);
  ASSERT_TRUE(StartInLobby());
  OpenMap();
  SingleLevelRewardPlane* boxes = Boxes();
  EXPECT_EQ(boxes->quickIndex, 1) << "box 1 opens at level 7";
  boxes->OnDetailBtnClick();
  EXPECT_FLOAT_EQ(boxes->_bgRect->sizeDelta().y, 940);
  EXPECT_TRUE(Shown(boxes->_detailsPlane));
  // A copy, so that the later comparison would notice a weapon added by a click.
  const auto owned = GamePlayData::Instance().ownedWeaponIDList;
  for (int box : {0, 2}) {  // claimed, locked
    SCOPED_TRACE(box);
    // The first click shows the box's message and the second hides it; neither may claim anything.
    boxes->OnClickRewardBoxBtn(box);
    EXPECT_TRUE(Shown(boxes->_detailMessageLsit[std::size_t(box)]));
    boxes->OnClickRewardBoxBtn(box);
    EXPECT_FALSE(Shown(boxes->_detailMessageLsit[std::size_t(box)]));
  }
  EXPECT_EQ(GamePlayData::Instance().ownedWeaponIDList, owned);
  EXPECT_EQ(MainTop(), UIType::SingeGameLevel);
  EXPECT_NE(boxes->_rewardBoxImageList[0]->material(), nullptr) << "a claimed box is grey";
  EXPECT_TRUE(Shown(boxes->_rewardBoxEffectList[1])) << "box 1 is ready";
  UIMainController::instance->Pop();  // leaving the map folds the boxes back
  EXPECT_EQ(boxes->_currentType, SingleLevelRewardPlane::rewardType::quick);
}

// There is no next box to move on to, so the index stops at 4, the last of the five, instead of
// running past the end.
TEST_F(LobbyTest, WithEveryBoxClaimedTheQuickViewStaysOnTheLastGrey) {
  SetProgress(60, true);
  for (int i = 0; i < 5; ++i) engine::Prefs::SetInt("RewardBoxGot" + std::to_string(i), 1);
  ASSERT_TRUE(StartInLobby());
  OpenMap();
  SingleLevelRewardPlane* boxes = Boxes();
  EXPECT_EQ(boxes->quickIndex, 4);
  EXPECT_NE(boxes->_quickBtnImg->material(), nullptr);
  EXPECT_FALSE(Shown(boxes->_quickBtnEffect));
  EXPECT_FLOAT_EQ(boxes->_progressFill->fillAmount(), 1);
}

// r 0..99: up to 70 lends a weapon, from 71 a bullet, picked among the unowned ones.
TEST_F(LobbyTest, TheSlotLendsAWeaponOrABulletAndShowsItAtItsSize) {
  // The rows sit on both sides of the boundary, 70 and 71, and each kind has its own settings key
  // and icon size.
  ASSERT_TRUE(StartInLobby());
  OpenMap();
  SingleLevelSlotPlane* slot = Slot();
  ASSERT_NE(slot, nullptr);
  struct Row {
    int r;
    PackageItemType kind;
    const char* key;
    float side;
  } rows[] = {{70, PackageItemType::Weapon, "TryWeaponID", 256}, {71, PackageItemType::Bullet, "TryBulletID", 128}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.r);
    // Closing and reopening the map resets the slot between rows. The panel itself is kept, so the
    // pointer taken above stays usable.
    UIMainController::instance->Pop();
    OpenMap();  // shown again: the loan is cleared and one spin is possible
    // The default of -1 tells a stored 0, meaning no loan, from a key that was never written.
    EXPECT_EQ(engine::Prefs::GetInt("TryWeaponID", -1), 0);
    EXPECT_EQ(engine::Prefs::GetInt("TryBulletID", -1), 0);
    EXPECT_TRUE(slot->_watchSlotMovieBtn->gameObject()->activeSelf());
    // Starts the spin directly with a fixed draw, without a video or a random number.
    slot->StartRotateSlot(row.r);
    harness->Step();
    EXPECT_FALSE(slot->_watchSlotMovieBtn->gameObject()->activeSelf()) << "no video button while it spins";
    ASSERT_NE(slot->_slotReward, nullptr);
    EXPECT_EQ(slot->_slotReward->packageType, row.kind);
    EXPECT_FALSE(GamePlayData::Instance().isOwned(*slot->_slotReward));
    // The loan is already stored one frame into the spin, so it does not depend on the reel coming
    // to rest.
    EXPECT_EQ(engine::Prefs::GetInt(row.key, 0), slot->_slotReward->itemId);
    // The spin takes 5 s. With the single step before it, this stops at about 4.92 s, still
    // turning, and the next advance reaches about 5.12 s, just past the stop.
    harness->Advance(4.9);
    EXPECT_EQ(slot->_currentType, SingleLevelSlotPlane::SlotType::Rotate);
    harness->Advance(0.2);
    EXPECT_EQ(slot->_currentType, SingleLevelSlotPlane::SlotType::Finish);
    // Cell 1 is the middle one, where the prize comes to rest.
    engine::ui::Image* middle = slot->_slotSpriteList[1].get();
    EXPECT_EQ(middle->sprite()->name(), slot->_slotReward->spriteName);
    EXPECT_FLOAT_EQ(middle->rectTransform()->sizeDelta().x, row.side);
    EXPECT_TRUE(slot->_slotEndAni->GetCurrentAnimatorStateInfo(0).IsName("EndSlot"));
    EXPECT_FALSE(slot->choiceObj->activeSelf());
    harness->Advance(1.4);
    EXPECT_TRUE(slot->choiceObj->activeSelf()) << "the prize lights up 1.333 s after the stop";
    // The button stays hidden after the stop too: one spin is allowed each time the map is shown.
    EXPECT_FALSE(slot->_watchSlotMovieBtn->gameObject()->activeSelf());
  }
}

// The first half leaves the map in the middle of a spin, so the reopened slot must also have
// dropped that spin and be idle before the second click.
TEST_F(LobbyTest, TheSlotsVideoButtonSpinsAfterAWatchedVideoOrSaysThereIsNone) {
  ASSERT_TRUE(StartInLobby());
  ASSERT_TRUE(StepUntil([] { return AdIronSourcesManager::instance && AdIronSourcesManager::instance->_rewardedVideoLoaded; }));
  OpenMap();
  SingleLevelSlotPlane* slot = Slot();
  ASSERT_TRUE(Click(slot->_watchSlotMovieBtn->gameObject()));
  ASSERT_TRUE(StepUntil([&] { return slot->_currentType == SingleLevelSlotPlane::SlotType::Rotate; }));
  UIMainController::instance->Pop();
  OpenMap();
  // Clearing the flag by hand stands for having no video ready.
  AdIronSourcesManager::instance->_rewardedVideoLoaded = false;
  ASSERT_TRUE(Click(slot->_watchSlotMovieBtn->gameObject()));
  EXPECT_EQ(DialogText(), AppTextOf(4));
  EXPECT_EQ(slot->_currentType, SingleLevelSlotPlane::SlotType::Idle);
}

// The reel changes its bottom cell for the next icon every second step: with 1 s steps a new icon
// every 2 s (the first at the end of the first step).
TEST_F(LobbyTest, TheIdleReelBringsANewIconEveryTwoSeconds) {
  ASSERT_TRUE(StartInLobby());
  OpenMap();
  SingleLevelSlotPlane* slot = Slot();
  std::vector<double> changes;
  int last = slot->spriteId;
  // Six seconds at 60 frames a second leave room for three changes, at about 1, 3 and 5 s.
  for (int frame = 0; frame < 60 * 6; ++frame) {
    harness->Step();
    if (slot->spriteId != last) changes.push_back(frame / 60.0);
    last = slot->spriteId;
  }
  ASSERT_GE(changes.size(), 3u);
  // Only the gaps are compared, so the moment at which the first change falls does not matter.
  EXPECT_NEAR(changes[1] - changes[0], 2.0, 0.05);
  EXPECT_NEAR(changes[2] - changes[1], 2.0, 0.05);
}

// Owning every weapon and bullet leaves nothing to lend: the reel still turns, through every icon,
// and a spin lends item 1 of the drawn kind. With a single item left there is nothing to shuffle.
TEST_F(LobbyTest, OwningEverythingOrAllButOneTheReelStillTurns) {
  // With everything owned, the reel shows all 10 + 6 = 16 icons, and draw 10 falls on weapons and
  // lends weapon 1. With only bullet 6 unowned there is one icon, and draw 90 falls on bullets and
  // lends that one.
  struct Row {
    const char* bullets;
    std::size_t icons;
    int r, lent;
    const char* key;
  } rows[] = {{"1,2,3,4,5,6", 16, 10, 1, "TryWeaponID"}, {"1,2,3,4,5", 1, 90, 6, "TryBulletID"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.icons);
    // Each row needs a fresh device, and the owned lists must be stored before the game starts and
    // reads them.
    TearDown();
    SetUp();
    engine::Prefs::SetString("OwnWeaponIdList", "1,2,3,4,5,6,7,8,9,10");
    engine::Prefs::SetString("OwnBulletIdList", row.bullets);
    ASSERT_TRUE(StartInLobby());
    OpenMap();
    SingleLevelSlotPlane* slot = Slot();
    EXPECT_EQ(slot->_tryWeaponSpriteList.size(), row.icons);
    // The cells hang under a common parent, and its height shows whether the reel is moving.
    const float y = slot->_slotSpriteList[0]->transform()->parent()->localPosition().y;
    harness->Advance(4.5);
    EXPECT_NE(slot->_slotSpriteList[0]->transform()->parent()->localPosition().y, y) << "the reel turns";
    slot->StartRotateSlot(row.r);
    // Half a second more than the 5 s spin, so the slot has certainly stopped.
    harness->Advance(5.5);
    EXPECT_EQ(engine::Prefs::GetInt(row.key, 0), row.lent);
    EXPECT_EQ(slot->_currentType, SingleLevelSlotPlane::SlotType::Finish);
  }
}
