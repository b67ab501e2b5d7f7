// The lucky-draw window in the lobby: a draw spins onto the slot its r picks, stops past it,
// bounces and settles; the prize is paid once when the reveal ends (or at the next opening when
// the run ended mid-spin); paid draws start only on their purchase, and one bought mid-spin queues.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "app/events/EventDispatcher.h"
#include "app/events/EventStringEnum.h"
#include "app/windows/UIMainController.h"
#include "data/GamePlayData.h"
#include "economy/AdHighlyRecommented.h"
#include "economy/LuckDrawPending.h"
#include "economy/LuckDrawPlane.h"
#include "economy/LuckDrawResult.h"
#include "economy/LuckDrawTypePlane.h"
#include "economy/PurchaseManage.h"
#include "economy/RecieveReward.h"
#include "platform/engine/DateTime.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Text.h"
#include "tests/economy/EconomyFixture.h"

namespace {
GamePlayData& Data() { return GamePlayData::Instance(); }

void SetLocal(int d, int h) {
  engine::Clock::SetUtcOffsetMinutes(0);
  engine::Clock::Set(engine::DateTime(2024, 5, d, h, 0, 0, 0, engine::DateTimeKind::Utc));
}

// The r that picks `slot`: the running total of the weights up to it.
int RFor(const LuckDrawTypePlane& wheel, int slot) {
  int total = 0;
  for (int i = 0; i <= slot; ++i) total += wheel._luckDrawInfoList[std::size_t(i)].weight;
  return total;
}

float Disc(const LuckDrawTypePlane& wheel) { return wheel._dailyLuckDrawItemParent->localEulerAngles().z; }

class LuckDrawTest : public EconomyTest {
 protected:
  void SetUp() override {
    EconomyTest::SetUp();
    SetLocal(6, 12);
    ASSERT_TRUE(StartInLobby());
    ASSERT_TRUE(StepUntil([] { return PurchaseManage::instance && PurchaseManage::instance->initialized(); }));
  }
  LuckDrawPlane* Open() {
    // Closing the lucky draw brings the run's first promotion pop-up; the player closes it first.
    if (AdHighlyRecommented::Instance) AdHighlyRecommented::Instance->HideAdHighlyRecommented();
    UIMainController::instance->HttpPush(UIType::LuckDraw);
    harness->Advance(0.1);
    return Window<LuckDrawPlane>(UIType::LuckDraw);
  }
  int Prizes() { return Data().CurrentCoinNum() + Data().CurrentDiamondNum() + Data().NoWindPropNum() + Data().AddBulletPropNum(); }
  // Runs the spin out; the disc's angle where it stopped and the highest it bounced above the target.
  void SpinOut(LuckDrawTypePlane& wheel, float& stop, float& bounce) {
    stop = bounce = -1;
    for (int i = 0; i < 2000 && wheel.spin().phase() != LuckDrawSpin::Phase::Settled; ++i) {
      const auto before = wheel.spin().phase();
      harness->Step();
      if (before != LuckDrawSpin::Phase::Snapping && wheel.spin().phase() == LuckDrawSpin::Phase::Snapping) stop = Disc(wheel);
      // Degrees above the target, across 0/360.
      const float above = std::fmod(Disc(wheel) - wheel.spin().target() + 540.f, 360.f) - 180.f;
      if (wheel.spin().phase() == LuckDrawSpin::Phase::Snapping) bounce = std::max(bounce, above);
    }
  }
};
}  // namespace

TEST_F(LuckDrawTest, AFreeDrawStopsPastItsSlotSettlesOnItAndPaysItOnceWhenTheRevealEnds) {
  struct Case { int slot; bool nullPrize; } cases[] = {{3, false}, {0, false}, {7, false}, {5, true}};
  bool first = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "slot " << c.slot);
    engine::Prefs::SetInt("LuckDrawServerCoinConvertDate", 0);  // the free draw is due again
    LuckDrawPlane* plane = Open();
    ASSERT_NE(plane, nullptr);
    ASSERT_EQ(plane->_curretnDrawType, LuckDrawType::DailyLuckDraw);
    LuckDrawTypePlane& wheel = *plane->_dailyLuckDrawPlane;
    ASSERT_EQ(wheel._luckDrawInfoList.size(), 8u);
    if (c.nullPrize) wheel._luckDrawInfoList[std::size_t(c.slot)]._itemType = LuckDrawRewrdType::Null;
    const LuckDrawInfo prize = wheel._luckDrawInfoList[std::size_t(c.slot)];
    const int before = Prizes();
    wheel.forcedR = {RFor(wheel, c.slot)};
    ASSERT_TRUE(Click(wheel._startLuckDrawBtn->gameObject()));
    // The prize is on record in the frame the free draw is spent; the close and the tabs wait.
    ASSERT_EQ(luckdraw::Pending().size(), 1u);
    EXPECT_EQ(luckdraw::Pending()[0].slot, c.slot);
    EXPECT_GT(engine::Prefs::GetInt("LuckDrawServerCoinConvertDate", 0), 100);
    EXPECT_FALSE(plane->_quitBtn->gameObject()->activeSelf());
    ASSERT_TRUE(Click(plane->_littleSpentBtn->gameObject()));
    EXPECT_EQ(plane->_curretnDrawType, LuckDrawType::DailyLuckDraw) << "tabs refused mid-draw";

    float stop, bounce;
    SpinOut(wheel, stop, bounce);
    ASSERT_EQ(wheel.spin().phase(), LuckDrawSpin::Phase::Settled);
    const float target = c.slot == 0 ? 360.f : 45.f * float(c.slot);
    EXPECT_GE(target - stop, 5 - 0.01f) << "stopped past the target";
    EXPECT_LE(target - stop, 15.f);
    EXPECT_NEAR(bounce, 10, 0.5f) << "bounces 10 degrees above the target";
    EXPECT_NEAR(std::fmod(Disc(wheel), 360.f), std::fmod(target, 360.f), 0.01f);
    EXPECT_EQ(Prizes(), before) << "paid when the reveal ends, not before";
    EXPECT_FALSE(plane->_quitBtn->gameObject()->activeSelf());

    harness->Advance(2.5);  // win effect 1 s, reveal about 1 s
    EXPECT_EQ(Prizes(), before + (c.nullPrize ? 0 : prize.num));
    EXPECT_TRUE(luckdraw::Pending().empty());
    EXPECT_TRUE(plane->_quitBtn->gameObject()->activeSelf());
    EXPECT_TRUE(wheel._luckDrawResult->_transformWatchVideo->activeSelf()) << "the next daily draw needs a video";
    if (c.nullPrize) {
      EXPECT_NE(DialogTop(), UIType::RecieveRewardPlane);
    } else {
      ASSERT_EQ(DialogTop(), UIType::RecieveRewardPlane);
      EXPECT_EQ(Window<RecieveReward>(UIType::RecieveRewardPlane)->_numTxt->text(), std::to_string(prize.num));
      harness->Advance(0.5);
      ASSERT_TRUE(Click(Window<RecieveReward>(UIType::RecieveRewardPlane)->_sureBtn->gameObject()));
      harness->Advance(0.1);
      // Only the first prize of the visit moves the window to the premium wheel.
      EXPECT_EQ(plane->_curretnDrawType, first ? LuckDrawType::LowerSpentLuckDraw : LuckDrawType::DailyLuckDraw);
      first = false;
    }
    harness->Advance(1);
    EXPECT_EQ(Prizes(), before + (c.nullPrize ? 0 : prize.num)) << "paid once";
    ASSERT_TRUE(Click(plane->_quitBtn->gameObject()));
    harness->Step();
  }
  // The free draw is spent until 06:00 tomorrow: the window opens on the premium wheel.
  EXPECT_EQ(Open()->_curretnDrawType, LuckDrawType::LowerSpentLuckDraw);
}

TEST_F(LuckDrawTest, APaidDrawStartsOnItsPurchaseAndASecondPurchaseMidSpinQueuesTheNext) {
  LuckDrawPlane* plane = Open();
  ASSERT_TRUE(Click(plane->_littleSpentBtn->gameObject()));
  harness->Advance(0.1);
  LuckDrawTypePlane& wheel = *plane->_lowerSpentLuckDrawPlane;
  ASSERT_TRUE(wheel.gameObject()->activeInHierarchy());
  const int coins = Data().CurrentCoinNum();

  // An event with no purchase behind it draws nothing.
  EventDispatcher::GetInstance().GetEventManagerInstance().TriggerEvent(EventStringEnum::OnGooglePlayPurchaseSuccessed,
                                                                        std::string("luck_draw"));
  EXPECT_FALSE(wheel._isLuckDrawing);

  wheel.forcedR = {RFor(wheel, 0), RFor(wheel, 3)};  // 20000 coins, then 50000 coins
  ASSERT_TRUE(Click(wheel._startLuckDrawBtn->gameObject()));
  EXPECT_FALSE(wheel._isLuckDrawing) << "nothing spins before the store answers";
  SettlePurchase();
  ASSERT_TRUE(wheel._isLuckDrawing);
  PurchaseManage::instance->BuyProduct(PurchaseManage::LittleSpentLuckDrawProductID);
  SettlePurchase();
  ASSERT_EQ(luckdraw::Pending().size(), 2u) << "the second draw is on record with its purchase";
  EXPECT_EQ(wheel._queuedSlots.size(), 1u);

  harness->Advance(8);
  EXPECT_EQ(Data().CurrentCoinNum(), coins + 20000) << "the first prize is not lost";
  ASSERT_TRUE(wheel._isLuckDrawing) << "the queued draw spins next";
  EXPECT_FALSE(plane->_quitBtn->gameObject()->activeSelf());
  harness->Advance(8);
  EXPECT_EQ(Data().CurrentCoinNum(), coins + 70000);
  EXPECT_TRUE(luckdraw::Pending().empty());
  EXPECT_TRUE(plane->_quitBtn->gameObject()->activeSelf());
}

TEST_F(LuckDrawTest, ARunEndedMidSpinIsPaidOnceAtTheNextOpening) {
  LuckDrawPlane* plane = Open();
  LuckDrawTypePlane& wheel = *plane->_dailyLuckDrawPlane;
  wheel.forcedR = {RFor(wheel, 2)};
  const int prize = wheel._luckDrawInfoList[2].num;
  ASSERT_TRUE(Click(wheel._startLuckDrawBtn->gameObject()));
  harness->Advance(2);
  Restart();
  const int coins = Data().CurrentCoinNum();
  EXPECT_EQ(Open()->_curretnDrawType, LuckDrawType::LowerSpentLuckDraw) << "the free draw was spent";
  harness->Step(2);
  EXPECT_EQ(Data().CurrentCoinNum(), coins + prize);
  EXPECT_EQ(DialogTop(), UIType::RecieveRewardPlane);
  EXPECT_TRUE(luckdraw::Pending().empty());
}

TEST_F(LuckDrawTest, ThePrizeTextGroupsDigitsAndNamesItsUnit) {
  struct Case { int num; LuckDrawRewrdType kind; const char* text; } cases[] = {
      {1500, LuckDrawRewrdType::Coin, "You won 1,500 coins!"},
      {0, LuckDrawRewrdType::Coin, "You won  coins!"},
      {5, LuckDrawRewrdType::Prop_NoWind, "You won 5 items!"},
      {20, LuckDrawRewrdType::Diamond, "You won 20 items!"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(LuckDrawResult::PrizeText({c.num, 10, c.kind, LuckDrawType::DailyLuckDraw}), c.text);
}
