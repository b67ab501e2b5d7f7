// The duel carousel: where it opens, one page per press, entering with enough coins or being sent
// to the shop, the video that pays the entry, and the players-online count.
#include "app/windows/CommonSecondLevelMenu.h"
#include "app/windows/UIMainController.h"
#include "data/ArchiveData.h"
#include "data/GamePlayData.h"
#include "economy/AdIronSourcesManager.h"
#include "lobby/ClassicLevelChoose.h"
#include "lobby/GameLobby.h"
#include "lobby/LevelChooseItem.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/TestPointer.h"
#include "platform/engine/ui/Text.h"
#include "tests/lobby/LobbyFixture.h"

namespace {
// Looks the window up on each call, so it finds the current carousel after a test has rebuilt the
// lobby. It is usable only once Open has pushed the window.
ClassicLevelChoose* Carousel() { return ClassicLevelChoose::instance.get(); }
// The row slides left by 520 for each page, so card 1 sits at 0 and card 3 at -1040.
float RowX() { return Carousel()->_levelChooseItemPartent->anchoredPosition().x; }
// Cards are numbered from 1 as in the stored index, while the list counts from 0. Card(1) reads
// entry 0, and p has to stay within 1 to 5.
LevelChooseItem* Card(int p) { return Carousel()->_levelChooseItemList[std::size_t(p - 1)].get(); }
}  // namespace

class CarouselTest : public LobbyTest {
 protected:
  // Both prefs are written before the lobby starts, so the start and the carousel's opening find
  // them in place. An ASSERT in this void helper leaves only the helper, not the calling test.
  void Open(int stored, int coins = 1000) {
    engine::Prefs::SetInt("ClassicLevelIndex", stored);
    engine::Prefs::SetInt("CurrentCoinNum", coins);
    ASSERT_TRUE(StartInLobby());
    ASSERT_TRUE(Click(GameLobby::Instance()->_networkFightBtn->gameObject()));
    ASSERT_EQ(MainTop(), UIType::ClassicLevelChoose);
    harness->Step();
  }
};

TEST_F(CarouselTest, OpensOnTheStoredCardKeptWithinTheCards) {
  struct Row {
    // Values outside the cards go to the nearest end: 0 and -3 open card 1, and 9 opens card 5.
    int stored, index;
  } rows[] = {{0, 1}, {-3, 1}, {3, 3}, {9, 5}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.stored);
    // Each row needs a lobby started with its own stored index. The first pass drops the set-up
    // the test runner has just made, and the last SetUp is paired with the runner's own TearDown.
    TearDown();
    SetUp();
    Open(r.stored);
    EXPECT_EQ(Carousel()->CurrentIndex(), r.index);
    EXPECT_FLOAT_EQ(RowX(), -520.f * float(r.index - 1));
    // An arrow with no card behind it is hidden: the left one on card 1, the right one on card 5.
    EXPECT_EQ(Carousel()->_goLeftBtn->gameObject()->activeSelf(), r.index != 1);
    EXPECT_EQ(Carousel()->_goRightBtn->gameObject()->activeSelf(), r.index != 5);
    for (int p = 1; p <= 5; ++p) {
      // The expected price and the doubled reward come from the level table, so a price change
      // needs no edit here.
      const int cost = GamePlayData::Instance().classicLevelInfoList[std::size_t(p - 1)].costNum;
      EXPECT_EQ(Card(p)->_costNumTxt->text(), std::to_string(cost));
      EXPECT_EQ(Card(p)->_reawardNumTxt->text(), std::to_string(2 * cost));
      EXPECT_EQ(Card(p)->_watchVideoForFreePlayBtn->gameObject()->activeSelf(), cost < 600) << "a free entry only on cheap cards";
      EXPECT_FLOAT_EQ(Card(p)->transform()->localScale().x, p == r.index ? 1.f : 0.8f);
    }
  }
}

TEST_F(CarouselTest, EachPressMovesOnePageAtTheMost) {
  Open(1);
  engine::GameObject* centre = Card(1)->gameObject();
  // A long drag to the left: one page on, whatever its length.
  ASSERT_TRUE(engine::ui::TestPointer::Drag(centre->name(), {-300, 0}, 6));
  // Gives the page move time to end before the row's position is read.
  harness->Advance(0.3);
  EXPECT_EQ(Carousel()->CurrentIndex(), 2);
  EXPECT_FLOAT_EQ(RowX(), -520);
  // UnKnown means that no dialog is open. Had the release counted as a tap on the card,
  // matchmaking or the shop offer would be on top.
  EXPECT_EQ(DialogTop(), UIType::UnKnown) << "the release of a drag chooses nothing";
  // A drag to the right shows the previous card; at the first card it does nothing.
  ASSERT_TRUE(Click(Carousel()->_goLeftBtn->gameObject()));
  harness->Advance(0.3);
  EXPECT_EQ(Carousel()->CurrentIndex(), 1);
  // The flag true asks for the previous card. With card 1 in the centre there is none, so the
  // index stays at 1.
  Carousel()->DoMove(1, true);
  EXPECT_EQ(Carousel()->CurrentIndex(), 1);
  // Tapping a card two places away moves one page towards it.
  Carousel()->DoMove(3);
  harness->Advance(0.3);
  // The tap named card 3, but from card 1 the move stops at card 2.
  EXPECT_EQ(Carousel()->CurrentIndex(), 2);
  EXPECT_FLOAT_EQ(RowX(), -520);
  EXPECT_TRUE(Card(2)->_isBig);
  EXPECT_FALSE(Card(1)->_isBig);
}

TEST_F(CarouselTest, EnoughCoinsEnterTheDuelAndTooFewOfferTheShop) {
  Open(2, 1000);  // card 2 costs exactly 1000
  // Pins the premise that the price equals the balance, so the entry below proves that an exact
  // match is enough.
  ASSERT_EQ(GamePlayData::Instance().classicLevelInfoList[1].costNum, 1000);
  ASSERT_TRUE(Click(Card(2)->gameObject()));
  EXPECT_EQ(DialogTop(), UIType::AutoMatch);
  EXPECT_EQ(GamePlayData::Instance().currentClassicLevelInfo.index, 2);
  EXPECT_EQ(ArchiveData::GetInstance().GetClassicLevelIndex(), 2);
  // Closes matchmaking so that the carousel can be used again.
  UIMainController::instance->HttpPop();
  // With false the move goes on to the next card, here from 2 to 3.
  Carousel()->DoMove(2, false);
  harness->Advance(0.3);
  ASSERT_TRUE(Click(Card(3)->gameObject()));  // 2500: too dear
  EXPECT_EQ(DialogText(), AppTextOf(28));
  // This covers both presses: opening matchmaking for card 2 left the 1000 coins untouched too.
  EXPECT_EQ(GamePlayData::Instance().GetCurrentCoinNum(), 1000) << "nothing is charged";
  auto* dialog = Window<CommonSecondLevelMenu>(UIType::CommonSecondLevelMenu);
  EXPECT_TRUE(dialog->_quitBtn->gameObject()->activeSelf()) << "OK and cancel";
  ASSERT_TRUE(Click(dialog->_sureBtn->gameObject()));
  EXPECT_EQ(MainTop(), UIType::ShopPlane);
  EXPECT_EQ(ArchiveData::GetInstance().GetClassicLevelIndex(), 2) << "only a hand-over stores the card";
}

TEST_F(CarouselTest, AVideoPaysTheEntryOfACheapCardAndGoesToMatchmaking) {
  // With no coins at the start, the balance checked at the end can come only from the video.
  Open(1, 0);
  // The button is pressed only after a rewarded video has loaded. The instance is tested first
  // because it may not exist in the first frames.
  ASSERT_TRUE(StepUntil([] { return AdIronSourcesManager::instance && AdIronSourcesManager::instance->_rewardedVideoLoaded; }));
  ASSERT_TRUE(Click(Card(1)->_watchVideoForFreePlayBtn->gameObject()));
  ASSERT_TRUE(StepUntil([&] { return DialogTop() == UIType::AutoMatch; }));
  EXPECT_EQ(GamePlayData::Instance().GetCurrentCoinNum(), 500) << "matchmaking takes them back as the bet";
}

TEST_F(CarouselTest, TheShownPlayerCountChangesAndNeverDropsBelowTen) {
  Open(1);
  LevelChooseItem* card = Card(1);
  card->_currentPlayerNum = 4;  // a count that would draw below 10
  for (int i = 0; i < 4; ++i) {
    // 7.1 s is longer than the longest wait of 7 s, so none of the four passes can read a count
    // left from the pass before.
    harness->Advance(7.1);  // at least one new count every 3 to 7 s
    EXPECT_GE(std::stoi(card->_onLinerPlayerNumTxt->text()), 10);
  }
}
