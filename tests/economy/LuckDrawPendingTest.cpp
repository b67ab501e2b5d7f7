// A lucky-draw prize recorded with its spending is paid exactly once, also after a kill mid-spin.
#include <gtest/gtest.h>

#include "data/GamePlayData.h"
#include "economy/LuckDrawPending.h"
#include "platform/engine/Prefs.h"
#include "tests/economy/EconomyFixture.h"

namespace {
// Stores drawn prizes through AddPending or by writing the saved string directly, then checks what
// Pending reads back and what PayPending adds to the balances. The rows here make slot i worth 100
// * (i + 1), in coins except for diamonds at slot 2.
std::vector<LuckDrawInfo> Rows() {
  std::vector<LuckDrawInfo> rows;
  for (int i = 0; i < 8; ++i) rows.push_back({100 * (i + 1), 10, LuckDrawRewrdType::Coin, LuckDrawType::DailyLuckDraw});
  rows[2]._itemType = LuckDrawRewrdType::Diamond;
  return rows;
}

class LuckDrawPendingTest : public EconomyTest {
 protected:
  void SetUp() override {
    EconomyTest::SetUp();
    ASSERT_TRUE(StartInLobby());
  }
};
}  // namespace

TEST_F(LuckDrawPendingTest, APrizeDrawnBeforeAKillIsPaidOnceAfterTheRestart) {
  luckdraw::AddPending(LuckDrawType::DailyLuckDraw, 4);
  luckdraw::AddPending(LuckDrawType::LowerSpentLuckDraw, 2);  // a second paid draw queued meanwhile
  Restart();
  GamePlayData& d = GamePlayData::Instance();
  const int coins = d.CurrentCoinNum(), diamonds = d.CurrentDiamondNum();
  auto paid = luckdraw::PayPending(LuckDrawType::DailyLuckDraw, Rows());
  ASSERT_TRUE(paid);
  // Slot 4 pays 100 * (4 + 1).
  EXPECT_EQ(paid->num, 500);
  EXPECT_EQ(d.CurrentCoinNum(), coins + 500);
  EXPECT_FALSE(luckdraw::PayPending(LuckDrawType::DailyLuckDraw, Rows())) << "paid once";
  ASSERT_TRUE(luckdraw::PayPending(LuckDrawType::LowerSpentLuckDraw, Rows()));
  // Slot 2 pays 300, and in diamonds.
  EXPECT_EQ(d.CurrentDiamondNum(), diamonds + 300);
  EXPECT_TRUE(luckdraw::Pending().empty());
}

TEST_F(LuckDrawPendingTest, AnEditedRecordKeepsOnlyWellFormedPrizes) {
  engine::Prefs::SetString("LuckDrawPending", "1:3;9:1;2:8;x;1:-1;2:0;;1:33");
  auto list = luckdraw::Pending();
  // Only 1:3 and 2:0 survive. Wheel 9 is unknown, slots 8, 33 and -1 fall outside 0 to 7, and x
  // and the empty entry are no pairs.
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].wheel, LuckDrawType::DailyLuckDraw);
  EXPECT_EQ(list[0].slot, 3);
  EXPECT_EQ(list[1].wheel, LuckDrawType::LowerSpentLuckDraw);
  EXPECT_EQ(list[1].slot, 0);
}
