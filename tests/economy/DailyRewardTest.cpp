// The daily loop on a set clock: the weekly sign-in and the hourly free coins.
#include <gtest/gtest.h>

#include "app/utility/GameUtility.h"
#include "data/ArchiveData.h"
#include "economy/FreeReward.h"
#include "economy/RecieveReward.h"
#include "economy/SignIn.h"
#include "economy/SignInItem.h"
#include "economy/SignInManager.h"
#include "app/windows/UIMainController.h"
#include "data/GamePlayData.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/DateTime.h"
#include "platform/engine/Prefs.h"
#include "tests/economy/EconomyFixture.h"

namespace {
using engine::DateTime;
using engine::DateTimeKind;

// Fixes the engine clock and checks the sign-in and the free coins twice over: through the manager
// and utility calls, then through the windows a player presses. The offset from UTC is held at
// zero, so the dates given are local dates as well, at noon unless an hour is passed. The sign-in
// lives in two stored settings, a day count and the date of the last one, which some tests write
// directly to begin in the middle of a week. The week has to be checked for a reset before the
// count is read, since it is that call and not the passing of time that clears it.
void SetLocal(int y, int mo, int d, int h = 12, int mi = 0, int s = 0) {
  engine::Clock::SetUtcOffsetMinutes(0);
  engine::Clock::Set(DateTime(y, mo, d, h, mi, s, 0, DateTimeKind::Utc));
}

// Signs in as the window's receive button does; false when today was already signed.
bool SignInOnce() {
  SignInManager& m = SignInManager::GetInstance();
  // The reset comes before the signing; a count left from an earlier week would otherwise be
  // raised by one instead of starting again.
  m.CheckIsNeedCleanSignData(false);
  m.GetSignInNum();
  if (m.IsSignInToday()) return false;
  m.SiginSuccessToday();
  return true;
}
}  // namespace

class DailyRewardTest : public EconomyTest {
 protected:
  void SetUp() override {
    EconomyTest::SetUp();
    // The clock is set before the lobby starts, so anything that looks at the date during start-up
    // sees this day.
    SetLocal(2024, 5, 1);
    ASSERT_TRUE(StartInLobby());
  }
};

TEST_F(DailyRewardTest, TheSignInCountsTheDaysOfOneMondayToSundayWeek) {
  SignInManager& m = SignInManager::GetInstance();
  // 2024-05-13 is a Monday.
  SetLocal(2024, 5, 13);
  EXPECT_FALSE(m.IsSignInToday());  // fresh: the earliest date
  EXPECT_TRUE(SignInOnce());
  EXPECT_FALSE(SignInOnce()) << "a second press the same day does nothing";
  EXPECT_EQ(m.GetSignInNum(), 1);
  SetLocal(2024, 5, 14, 8);  // Tuesday
  EXPECT_TRUE(SignInOnce());
  EXPECT_EQ(m.GetSignInNum(), 2);
  // The days need not follow one another: signing on the 13th, 14th and 19th gives 3.
  SetLocal(2024, 5, 19, 23, 59);  // Sunday is still the same week
  EXPECT_TRUE(SignInOnce());
  EXPECT_EQ(m.GetSignInNum(), 3);
  // Two minutes after the last sign-in, but across the week's boundary, so the count falls from 3
  // to 0.
  SetLocal(2024, 5, 20, 0, 1);  // the next Monday resets the week
  m.CheckIsNeedCleanSignData(false);
  EXPECT_EQ(m.GetSignInNum(), 0);
  EXPECT_FALSE(m.IsSignInToday());
}

TEST_F(DailyRewardTest, ADateThatDoesNotReadCountsAsNotSignedAndResetsTheWeek) {
  SetLocal(2024, 5, 15);
  for (const char* stored : {"", "yesterday", "99/99/9999 99:99:99", "\xff\xfe"}) {
    engine::Prefs::SetString("GetSignInDateTime", stored);
    // Written again in each pass, because the reset of the pass before left the count at 0.
    engine::Prefs::SetInt("GetSignInDayNum", 5);
    SignInManager& m = SignInManager::GetInstance();
    EXPECT_FALSE(m.IsSignInToday()) << stored;
    m.CheckIsNeedCleanSignData(false);
    EXPECT_EQ(m.GetSignInNum(), 0) << stored;
  }
}

TEST_F(DailyRewardTest, TheSignInIsKeptAcrossARestart) {
  SetLocal(2024, 5, 14);
  ASSERT_TRUE(SignInOnce());
  Restart();
  // Restart runs SetUp again, which puts the clock back to 1 May, so the sign-in's own day has to
  // be set once more. The hour differs to show that the date alone counts.
  SetLocal(2024, 5, 14, 20);
  EXPECT_TRUE(SignInManager::GetInstance().IsSignInToday());
  EXPECT_EQ(SignInManager::GetInstance().GetSignInNum(), 1);
}

TEST_F(DailyRewardTest, TheFreeCoinsAreDueStrictlyAfterAnHour) {
  SetLocal(2024, 5, 14, 10);
  EXPECT_TRUE(GameUtility::GetLastRecieveGameOver1Hours()) << "never taken";
  ArchiveData::GetInstance().SetLastRecieveFreeCoinTimeDate();
  // Exactly 3600 s is not yet enough; one more second, 3601 in all, makes the coins due.
  engine::Clock::Advance(3600);
  EXPECT_FALSE(GameUtility::GetLastRecieveGameOver1Hours());
  engine::Clock::Advance(1);
  EXPECT_TRUE(GameUtility::GetLastRecieveGameOver1Hours());
}

namespace {
// The cells' states from first to last: 1 is a day already taken, 2 the one on offer now and 3 a
// day still to come.
std::vector<int> States(SignIn* w) {
  std::vector<int> s;
  for (auto& item : w->_rewardItemList) s.push_back(item->dayState);
  return s;
}
}  // namespace

TEST_F(DailyRewardTest, TheWindowOffersTodaysCellAndPaysItOnce) {
  SetLocal(2024, 5, 13);  // Monday
  UIMainController::instance->HttpPush(UIType::SignIn);
  harness->Advance(0.6);  // the panel scales in
  SignIn* w = Window<SignIn>(UIType::SignIn);
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(w->_rewardItemList.size(), 7u);
  EXPECT_EQ(States(w), (std::vector<int>{2, 3, 3, 3, 3, 3, 3}));
  const int coins = GamePlayData::Instance().CurrentCoinNum();
  ASSERT_TRUE(Click("Button_Recieve"));
  // The coins are in the balance as soon as the button is pressed, while the reward pop-up is
  // still open.
  EXPECT_EQ(GamePlayData::Instance().CurrentCoinNum(), coins + w->_rewardItemList[0]->rewardNum);
  EXPECT_EQ(DialogTop(), UIType::RecieveRewardPlane);
  EXPECT_EQ(States(w), (std::vector<int>{1, 3, 3, 3, 3, 3, 3}));
  // The pop-up's button appears after 0.4 s, so it cannot be clicked earlier.
  harness->Advance(0.5);
  ASSERT_TRUE(Click(Window<RecieveReward>(UIType::RecieveRewardPlane)->_sureBtn->gameObject()));
  EXPECT_EQ(DialogTop(), UIType::SignIn);
  // Calls the handler directly, so it is the handler's own check for today that is tested,
  // whatever state the button is in.
  w->OnClickRecieveBtn();  // a second press the same day
  EXPECT_EQ(GamePlayData::Instance().CurrentCoinNum(), coins + w->_rewardItemList[0]->rewardNum);
  EXPECT_EQ(SignInManager::GetInstance().GetSignInNum(), 1);

  SetLocal(2024, 5, 14);  // Tuesday, opened again
  UIMainController::instance->HttpPop();
  UIMainController::instance->HttpPush(UIType::SignIn);
  // After one signed day the offer has moved on a cell: the first reads 1 and the second 2.
  EXPECT_EQ(States(w), (std::vector<int>{1, 2, 3, 3, 3, 3, 3}));
}

TEST_F(DailyRewardTest, TheBonusCellShowsItsRewardThenFiveThousandCoinsThenTwentyDiamonds) {
  SetLocal(2024, 5, 19);  // the Sunday of a full week
  // Six days signed, the last on Saturday the 18th, lie in the same week as this Sunday, so
  // opening the window keeps the count and offers the seventh cell. Both settings must be in place
  // before the window opens.
  engine::Prefs::SetInt("GetSignInDayNum", 6);
  // Uses the archive's own text form, since a date that does not read would reset the week to 0.
  engine::Prefs::SetString("GetSignInDateTime", ArchiveData::DateText(DateTime(2024, 5, 18, 9, 0, 0, 0, DateTimeKind::Local)));
  UIMainController::instance->HttpPush(UIType::SignIn);
  harness->Advance(0.6);  // the panel scales in
  SignIn* w = Window<SignIn>(UIType::SignIn);
  ASSERT_NE(w, nullptr);
  SignInItem& bonus = *w->_rewardItemList[6];
  ASSERT_TRUE(bonus.isHasAnotherReward);
  EXPECT_EQ(bonus.dayState, 2);
  GamePlayData& d = GamePlayData::Instance();
  const int coins = d.CurrentCoinNum(), diamonds = d.CurrentDiamondNum();
  ASSERT_TRUE(Click("Button_Recieve"));
  // All three rewards are paid by the one press; the pop-ups that follow merely show them in turn.
  EXPECT_EQ(d.CurrentCoinNum(), coins + bonus.rewardNum + 5000);
  EXPECT_EQ(d.CurrentDiamondNum(), diamonds + 20);
  // The same window instance serves all three rewards, so it is fetched once before the loop.
  RecieveReward* popup = Window<RecieveReward>(UIType::RecieveRewardPlane);
  for (std::string shown : {std::to_string(bonus.rewardNum), std::string("5000"), std::string("20")}) {
    EXPECT_EQ(DialogTop(), UIType::RecieveRewardPlane);
    EXPECT_EQ(popup->_numTxt->text(), shown);
    harness->Advance(0.5);
    ASSERT_TRUE(Click(popup->_sureBtn->gameObject()));
  }
  EXPECT_EQ(DialogTop(), UIType::SignIn);
  w->OnClickRecieveBtn();
  // The extra press leaves the count at 7, the length of the week.
  EXPECT_EQ(SignInManager::GetInstance().GetSignInNum(), 7);
}

TEST_F(DailyRewardTest, TheFreeCoinsWindowPaysOnceThenCountsDownAnHour) {
  SetLocal(2024, 5, 14, 10);
  UIMainController::instance->HttpPush(UIType::FreeReward);
  harness->Advance(0.1);
  FreeReward* w = Window<FreeReward>(UIType::FreeReward);
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->isCanFreeGetCoin) << "never taken";
  GamePlayData& d = GamePlayData::Instance();
  const int coins = d.CurrentCoinNum();
  ASSERT_TRUE(Click(w->_freeGetBtn->gameObject()));
  // Paid at the click, before the pop-up is dismissed.
  EXPECT_EQ(d.CurrentCoinNum(), coins + 500);
  EXPECT_EQ(DialogTop(), UIType::RecieveRewardPlane);
  harness->Advance(0.5);
  ASSERT_TRUE(Click(Window<RecieveReward>(UIType::RecieveRewardPlane)->_sureBtn->gameObject()));
  EXPECT_EQ(w->_freeNumAndTimeTxt->text(), "01:00:00");
  // Goes past the button straight to the handler, which must refuse by itself while the hour runs.
  w->OnClickFreeGetBtn();
  EXPECT_EQ(d.CurrentCoinNum(), coins + 500) << "grey while counting down";
  // A little over two seconds, so that the second tick has surely landed: 3600 - 2 = 3598 s, shown
  // as 00:59:58.
  harness->Advance(2.05);
  EXPECT_EQ(w->_freeNumAndTimeTxt->text(), "00:59:58");
}
