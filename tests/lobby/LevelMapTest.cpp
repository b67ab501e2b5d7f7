// The level map: button states and medals, the scroll to the current level, block order and the
// top slot's touches, and taps on open and locked levels.
#include <cmath>

#include "app/utility/ResourceManager.h"
#include "app/windows/UIMainController.h"
#include "lobby/SingleGameLevel.h"
#include "lobby/SingleLevelButton.h"
#include "lobby/SingleLevelChoose.h"
#include "lobby/SingleLevelContainer.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/render/Animator.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/GraphicRaycaster.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/TestPointer.h"
#include "platform/engine/ui/Text.h"
#include "tests/lobby/LobbyFixture.h"

namespace {

// The height of one block of 20 levels, which makes one level's step 4030 / 20 = 201.5.
constexpr float kBlock = 4030;

// The value falls as the map moves on to higher levels: about -1.5 for level 1 and -3530 for level
// 20.
float ContentY() { return SingleGameLevel::instance->_singleSceneParent->anchoredPosition().y; }

// A button without a medal image counts as showing none, so the helper works for levels in every
// state.
bool MedalShown(SingleLevelButton* b) { return b->_starImg && b->_starImg->gameObject()->activeSelf(); }

}  // namespace

TEST_F(LobbyTest, ANewPlayerSeesLevelOneCurrentAndEveryOtherLevelLocked) {
  ASSERT_TRUE(StartInLobby());
  OpenMap();
  harness->Advance(0.1);
  SingleLevelButton* first = LevelButton(1);
  ASSERT_NE(first, nullptr);
  // The frame states in these tests are 1 for a finished level, 2 for the current one and 3 for a
  // locked one.
  EXPECT_EQ(first->_frameState, 2);
  EXPECT_FALSE(first->_isLocked);
  EXPECT_TRUE(first->_choiceObj->activeSelf());
  // The current level shows its number in the text of the choice object, so the ordinary number is
  // hidden to avoid a second one.
  EXPECT_FALSE(first->_levelNum->gameObject()->activeSelf());
  EXPECT_EQ(first->_numberChoice->text(), "1");
  EXPECT_EQ(first->_levelStateSprite->sprite(), ResourceManager::GetInstance().GetLevelStateSprite(2));
  // The map has three blocks of 20 levels, so the loop runs over all the block borders too.
  for (int level = 2; level <= 60; ++level) {
    SingleLevelButton* b = LevelButton(level);
    ASSERT_NE(b, nullptr) << level;
    EXPECT_EQ(b->_frameState, 3) << level;
    EXPECT_TRUE(b->_isLocked) << level;
    EXPECT_FALSE(b->_choiceObj->activeSelf()) << level;
    EXPECT_EQ(b->_levelNum->text(), std::to_string(level));
  }
  for (int level = 1; level <= 60; ++level) EXPECT_FALSE(MedalShown(LevelButton(level))) << level;
  auto& blocks = SingleGameLevel::instance->_singleLevelContainers;
  EXPECT_TRUE(blocks[0]->_firstClick->activeSelf()) << "the hint points at level 1";
  EXPECT_FALSE(blocks[1]->_firstClick->activeSelf());
  EXPECT_FALSE(blocks[2]->_firstClick->activeSelf());
}

// The content's anchored y 2.1 s after the last block is filled (0.1 s, then a 2 s tween).
TEST_F(LobbyTest, TheMapScrollsToTheCurrentLevel) {
  // The targets add an offset to the level's place: level 21 gives -4030 - 201.5 + 600 = -3631.5,
  // and level 40 gives -4030 - 4030 + 900 = -7160. Levels 1 and 20, in the first block, use the
  // smaller offsets 200 and 500.
  struct Row {
    int level;
    bool allDone;
    float y;
  } rows[] = {
      {1, false, 200 - kBlock / 20},
      {20, false, 500 - kBlock},
      {21, false, -kBlock - kBlock / 20 + 600},
      {40, false, -kBlock - 20 * kBlock / 20 + 900},
      {41, false, -2 * kBlock - kBlock / 20 + 600},
      {60, true, -10756},  // -2H - 20 s + 900 = -11190, capped
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.level);
    // The map takes its target from the stored progress, so each row starts a fresh lobby with its
    // own.
    TearDown();
    SetUp();
    SetProgress(r.level, r.allDone);
    ASSERT_TRUE(StartInLobby());
    OpenMap();
    harness->Advance(2.0);
    // Level 1 is left out, as its whole way is only 1.5 and it may be within 0.5 of the end by
    // now. The longer ways still have a visible rest to go.
    if (std::fabs(r.y) > 100) {
      EXPECT_GT(std::fabs(ContentY() - r.y), 0.5f) << "still moving at 2.0 s";
    }
    // Brings the total to 2.15 s, just past the 2.1 s at which the scroll ends.
    harness->Advance(0.15);
    EXPECT_NEAR(ContentY(), r.y, 0.01f);
    // Checks the formula by itself with the same level, so a failure here alone points at the
    // calculation and one above alone at the tween. The limit is passed as a positive number
    // though the targets are negative.
    EXPECT_NEAR(SingleGameLevel::ScrollTarget(r.level, kBlock, 10756), r.y, 0.01f);
  }
}

TEST_F(LobbyTest, EarlierBlocksDrawAboveLaterOnesAndEachTopSlotAboveAll) {
  ASSERT_TRUE(StartInLobby());
  OpenMap();
  auto& blocks = SingleGameLevel::instance->_singleLevelContainers;
  ASSERT_EQ(blocks.size(), 3u);
  // The first block gets the highest order, so a button reaching over its upper edge is not
  // covered by the block that follows.
  const int orders[] = {12, 11, 10};
  for (int i = 0; i < 3; ++i) {
    auto* canvas = blocks[std::size_t(i)]->GetComponent<engine::ui::Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_TRUE(canvas->overrideSorting());
    EXPECT_EQ(canvas->sortingOrder(), orders[i]);
    // Entry 19 is the block's 20th level, the one at its upper edge. Its order of 15 lies above
    // all three blocks' orders.
    auto* top = blocks[std::size_t(i)]->_levelItems[19].get();
    auto* topCanvas = top->GetComponent<engine::ui::Canvas>();
    ASSERT_NE(topCanvas, nullptr);
    EXPECT_EQ(topCanvas->sortingOrder(), 15);
    // The slot has a canvas of its own, and this raycaster goes with it so that presses on the
    // slot are found.
    EXPECT_NE(top->GetComponent<engine::ui::GraphicRaycaster>(), nullptr);
    // The slot just below stays on the block's canvas, so the extra canvas is limited to the top
    // slot.
    EXPECT_EQ(blocks[std::size_t(i)]->_levelItems[18]->GetComponent<engine::ui::Canvas>(), nullptr);
  }
}

// Level 20's button reaches over the upper edge of its block: a press there opens level 20.
TEST_F(LobbyTest, APressWhereTheTopSlotOverlapsTheNextBlockOpensLevelTwenty) {
  // Level 21 as the current one unlocks level 20 and scrolls the border between the first two
  // blocks into view.
  SetProgress(21);
  ASSERT_TRUE(StartInLobby());
  OpenMap();
  harness->Advance(2.2);
  auto* button = dynamic_cast<engine::ui::RectTransform*>(LevelButton(20)->transform());
  auto* block = dynamic_cast<engine::ui::RectTransform*>(SingleGameLevel::instance->_singleLevelContainers[0]->transform());
  // Corner 1 supplies the upper edge, and corners 0 and 2 supply the left and right sides for the
  // middle below.
  const float buttonTop = button->GetWorldCorners()[1].y, blockTop = block->GetWorldCorners()[1].y;
  // An overlap of more than 4 puts the press point, halfway between the two edges, more than 2
  // above the block's border.
  ASSERT_GT(buttonTop, blockTop + 4) << "the button reaches into the next block";
  const float x = (button->GetWorldCorners()[0].x + button->GetWorldCorners()[2].x) / 2;
  // Presses a point on the screen instead of a chosen object, so the draw order and the raycasters
  // decide which button receives it.
  engine::ui::TestPointer::Down({x, (buttonTop + blockTop) / 2});
  engine::ui::TestPointer::Up({x, (buttonTop + blockTop) / 2});
  ASSERT_EQ(DialogTop(), UIType::SingleLevelChoose);
  EXPECT_EQ(Window<SingleLevelChoose>(UIType::SingleLevelChoose)->_localLevelInfo.levelIndex, 20);
}

TEST_F(LobbyTest, ALockedTapPlaysTheLockAnimationAndOpensNothing) {
  ASSERT_TRUE(StartInLobby());
  OpenMap();
  harness->Advance(2.2);
  SingleLevelButton* locked = LevelButton(3);
  ASSERT_TRUE(Click(locked->gameObject()));
  harness->Step();
  EXPECT_EQ(DialogTop(), UIType::UnKnown);
  // The animation state shows that the tap did reach the locked button. Without this check, a tap
  // that missed would pass as well, since no dialog opens either way.
  EXPECT_EQ(locked->_btnClickAnimator->GetCurrentAnimatorStateInfo(0).IsName("LockBtnAnimation"), true);
  // An open level opens its card.
  ASSERT_TRUE(Click(LevelButton(1)->gameObject()));
  EXPECT_EQ(DialogTop(), UIType::SingleLevelChoose);
}

TEST_F(LobbyTest, MedalsComeFromTheStoredString) {
  // Level 5 is current, so the string below holds four medals, one for each finished level, in
  // level order with underscores between them.
  engine::Prefs::SetInt("LocalLevelIndex", 5);
  engine::Prefs::SetString("SingleLevelStarState", "3_1_2_1");
  ASSERT_TRUE(StartInLobby());
  OpenMap();
  // Long enough for the buttons to be filled; the scroll is of no interest here.
  harness->Advance(0.05);
  const int medals[] = {3, 1, 2, 1};
  for (int level = 1; level <= 4; ++level) {
    SingleLevelButton* b = LevelButton(level);
    EXPECT_EQ(b->_frameState, 1) << level;
    ASSERT_TRUE(MedalShown(b)) << level;
    EXPECT_EQ(b->_starImg->sprite(), ResourceManager::GetInstance().GetSingleRecordTypeSprite(medals[level - 1])) << level;
  }
  EXPECT_EQ(LevelButton(5)->_frameState, 2);
  EXPECT_FALSE(MedalShown(LevelButton(5))) << "the current level has none yet";
}

// After level 60 there is no next level to become current, so the last button keeps state 2 and
// shows its medal as well, unlike level 5 in the test before.
TEST_F(LobbyTest, WithEveryLevelDoneTheLastShowsCurrentAndItsMedal) {
  SetProgress(60, true);
  ASSERT_TRUE(StartInLobby());
  OpenMap();
  harness->Advance(0.05);
  SingleLevelButton* last = LevelButton(60);
  EXPECT_EQ(last->_frameState, 2);
  EXPECT_TRUE(last->_choiceObj->activeSelf());
  EXPECT_TRUE(MedalShown(last));
}

// The map's blocks and panels sort by their own canvases; a window opened over the map (the
// inventory, the shop, the friends list) carries its own, so it still draws above all of them.
TEST_F(LobbyTest, AWindowOpenedOverTheMapDrawsAboveItsBlocks) {
  ASSERT_TRUE(StartInLobby());
  OpenMap();
  for (UIType over : {UIType::Package, UIType::ShopPlane, UIType::EmailPlane}) {
    SCOPED_TRACE(UITypeName(over));
    UIMainController::instance->Push(over);
    harness->Step();
    auto* top = RawWindow(over)->GetComponent<engine::ui::Canvas>();
    ASSERT_NE(top, nullptr);
    // The true takes in inactive canvases too, so a panel that is hidden now is also checked
    // against the window.
    for (engine::ui::Canvas* c : SingleGameLevel::instance->GetComponentsInChildren<engine::ui::Canvas>(true))
      EXPECT_TRUE(engine::ui::Canvas::DrawsBefore(c, top)) << c->gameObject()->name();
    // Each window is closed again, so the next one is compared with the map alone beneath it.
    UIMainController::instance->Pop();
  }
}
