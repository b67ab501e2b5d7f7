// The shared helpers: child lookup, hash, time stamps, reward-time tests, texts and delays.
#include "app/utility/GameUtility.h"
#include "platform/engine/DateTime.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Objects.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Transform.h"
#include "tests/app/AppFixture.h"

namespace {
class UtilityTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    // With the offset at 0 local time equals UTC, so the results do not depend on the machine's
    // zone. SetNow builds UTC times and Stamp builds local ones, and the rows below compare the
    // two directly.
    engine::Clock::SetUtcOffsetMinutes(0);
    utility = engine::GameObject::Create("Utility")->AddComponent<GameUtility>();
  }
  void TearDown() override {
    // The clock settings are global, so the zone has to be given back for the tests that follow.
    engine::Clock::UseSystemZone();
    AppTest::TearDown();
  }
  static void SetNow(int y, int mo, int d, int h, int mi) {
    engine::Clock::Set(engine::DateTime(y, mo, d, h, mi, 0, 0, engine::DateTimeKind::Utc));
  }
  static int Stamp(int y, int mo, int d, int h, int mi) {
    return GameUtility::ConvertDateTimeInt(engine::DateTime(y, mo, d, h, mi, 0, 0, engine::DateTimeKind::Local));
  }
  GameUtility* utility = nullptr;
};

engine::GameObject* Child(engine::GameObject* parent, const std::string& name) {
  auto* go = engine::GameObject::Create(name);
  go->transform()->SetParent(parent->transform(), false);
  return go;
}
}  // namespace

TEST(GameUtilityHashTest, BKDRHashCountsOnlyTheLowByteOfEachCodeUnit) {
  EXPECT_EQ(GameUtility::BKDRHash(""), 0);
  // Each step multiplies by 131 and adds the next byte: 97, then 97 * 131 + 98 = 12805, then 12805
  // * 131 + 99 = 1677554.
  EXPECT_EQ(GameUtility::BKDRHash("abc"), 1677554);
  // U+0161 has low byte 0x61, the same as "a".
  EXPECT_EQ(GameUtility::BKDRHash("\xC5\xA1" "bc"), GameUtility::BKDRHash("abc"));
  // Two hundred letters overflow 32 bits many times over, and the result must still not turn
  // negative.
  EXPECT_GE(GameUtility::BKDRHash(std::string(200, 'z')), 0);
}

TEST(GameUtilityTextTest, TimeTexts) {
  // The object is made without a game object, which is enough because the text depends on the
  // argument alone.
  GameUtility u;
  EXPECT_EQ(u.MSecondToTimeString(75.25), "01:15:250");
  // Milliseconds are cut off and not rounded: 999.6 becomes 999, where rounding would spill into
  // the next second. From 3600 s on the text stays at its ceiling "60:00:000".
  EXPECT_EQ(u.MSecondToTimeString(3599.9996), "59:59:999");
  EXPECT_EQ(u.MSecondToTimeString(3600), "60:00:000");
  EXPECT_EQ(u.MSecondToTimeString(7200.5), "60:00:000");
  EXPECT_EQ(GameUtility::SecondToHour(3725), "01:02:05");
  EXPECT_EQ(GameUtility::SecondToHour(0), "00:00:00");
}

TEST_F(UtilityTest, FindDeepChildTriesEarlierSubtreesFirst) {
  auto* root = engine::GameObject::Create("Root");
  auto* first = Child(root, "First");
  auto* deep = Child(Child(first, "Inner"), "Target");
  auto* second = Child(root, "Second");
  Child(second, "Target");
  // The match under Second is nearer to the root, yet the deeper one under First wins, because a
  // whole subtree is searched before the next sibling's.
  EXPECT_EQ(GameUtility::FindDeepChild(root, "Target")->gameObject(), deep);
  // This "Inner" is added last and still beats the one below First: the direct children are
  // compared by name before the search goes down.
  auto* direct = Child(root, "Inner");
  EXPECT_EQ(GameUtility::FindDeepChild(root, "Inner")->gameObject(), direct) << "direct children come first";
  EXPECT_EQ(GameUtility::FindDeepChild(root, "Nobody"), nullptr);
  // The object is found but has no such component, and that also gives null.
  EXPECT_EQ(GameUtility::FindDeepChild<GameUtility>(root, "Target"), nullptr);
}

// The draw day runs from 06:00 to 06:00: one free draw per calendar date of local time - 6 h.
TEST_F(UtilityTest, TheDailyDrawIsDueFromSixInTheMorning) {
  struct Case {
    int stamp;  // 0 = never drawn
    int nowDay, nowHour, nowMinute;
    bool due;
  };
  // Both times are moved back six hours and then compared by date. A draw on the 9th at 10:00
  // counts as the 9th. At 05:59 on the 10th it is still 23:59 of the 9th, so nothing is due; at
  // 06:00 it is 00:00 of the 10th, and the draw is due.
  const Case cases[] = {
      {0, 10, 3, 0, true},
      {Stamp(2026, 3, 3, 12, 0), 10, 5, 59, true},    // a week old: the draw day of the 9th is not drawn
      {Stamp(2026, 3, 9, 10, 0), 10, 5, 59, false},   // yesterday's draw day lasts until six
      {Stamp(2026, 3, 9, 10, 0), 10, 6, 0, true},     // six o'clock
      {Stamp(2026, 3, 9, 23, 0), 10, 6, 0, true},     // yesterday evening
      {Stamp(2026, 3, 10, 5, 0), 10, 10, 0, true},    // today before six
      {Stamp(2026, 3, 10, 7, 0), 10, 10, 0, false},   // today after six
      {Stamp(2026, 3, 10, 7, 0), 10, 23, 59, false},  // the same draw day
      {Stamp(2026, 2, 10, 7, 0), 10, 10, 0, true},    // the same date a month later is another day
  };
  for (const Case& c : cases) {
    // The stored stamp and the clock are all that the answer depends on, so each row sets both
    // anew.
    engine::Prefs::SetInt("LuckDrawServerCoinConvertDate", c.stamp);
    SetNow(2026, 3, c.nowDay, c.nowHour, c.nowMinute);
    EXPECT_EQ(GameUtility::GetNowTimeHourIsOver6ColockCanLuckDraw(), c.due)
        << "stamp " << c.stamp << " at " << c.nowHour << ":" << c.nowMinute;
  }
}

TEST_F(UtilityTest, FreeCoinsAreDueOnlyAfterMoreThanAnHour) {
  SetNow(2026, 3, 10, 12, 0);
  int now = GameUtility::ConvertDateTimeInt(engine::Clock::Now());
  // Exactly one hour is not yet enough; one second more is. At that boundary the countdown already
  // reads zero although the coins are not due.
  engine::Prefs::SetInt("LastRecieveFreeCoinTimeDate", now - 3600);
  EXPECT_FALSE(GameUtility::GetLastRecieveGameOver1Hours());
  EXPECT_EQ(GameUtility::GetLastRecieveFreeCoinStringTime(), "00:00:00");
  engine::Prefs::SetInt("LastRecieveFreeCoinTimeDate", now - 3601);
  EXPECT_TRUE(GameUtility::GetLastRecieveGameOver1Hours());
  // 600 s have passed, so 3600 - 600 = 3000 s remain, which is 50 minutes.
  engine::Prefs::SetInt("LastRecieveFreeCoinTimeDate", now - 600);
  EXPECT_EQ(GameUtility::GetLastRecieveFreeCoinStringTime(), "00:50:00");
}

TEST_F(UtilityTest, StampsRoundTrip) {
  engine::DateTime t(2026, 3, 10, 8, 30, 15, 0, engine::DateTimeKind::Local);
  int s = GameUtility::ConvertDateTimeInt(t);
  // A stamp counts whole seconds, so the round trip is exact because t has no milliseconds. The
  // widening to 64 bits in the next check is needed, since the product does not fit an int.
  EXPECT_EQ(GameUtility::GetTimeByTimeStap(std::to_string(s)).Ticks(), t.Ticks());
  EXPECT_EQ(GameUtility::ConvertDateTimeInt_MillSeconds(t), int64_t(s) * 1000);
}

TEST_F(UtilityTest, DelaysRunOnScaledTimeAndRoundOnlyDelaysNeedARound) {
  int ran = 0, roundOnly = 0;
  utility->DelayTime(0.3f, [&] { ++ran; });
  utility->DelayTime(0.1f, [&] { ++roundOnly; }, true);
  // The checks at 0.2 s and 0.4 s lie on either side of the 0.3 s delay. The round-only delay is
  // over by the first one and is dropped without running.
  harness->Advance(0.2);
  EXPECT_EQ(ran, 0);
  harness->Advance(0.2);
  EXPECT_EQ(ran, 1);
  EXPECT_EQ(roundOnly, 0) << "no round controller in the lobby";
}

TEST_F(UtilityTest, DelaysDieWithTheUtilityObject) {
  int ran = 0;
  utility->DelayTime(0.1f, [&] { ++ran; });
  // The pending delay belongs to the utility, so its callback must not run once the object is
  // gone. The static ist is cleared too and does not keep pointing at a destroyed component.
  engine::DestroyImmediate(utility->gameObject());
  harness->Advance(0.5);
  EXPECT_EQ(ran, 0);
  EXPECT_EQ(GameUtility::ist, nullptr);
}
