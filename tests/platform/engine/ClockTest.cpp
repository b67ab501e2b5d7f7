// Wall clock, calendar arithmetic, application facts and the device identifier.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/engine/Application.h"
#include "platform/engine/DateTime.h"
#include "platform/engine/Files.h"
#include "platform/engine/Harness.h"

using namespace engine;

namespace {

// Starts on a leap day, 30 seconds before midnight, so that one addition carries through minute,
// hour, day and month.
TEST(DateTime, CalendarFieldsAndArithmetic) {
  DateTime d(2024, 2, 29, 23, 59, 30, 250, DateTimeKind::Utc);
  EXPECT_EQ(d.Year(), 2024);
  EXPECT_EQ(d.Month(), 2);
  EXPECT_EQ(d.Day(), 29);
  EXPECT_EQ(d.Millisecond(), 250);
  EXPECT_EQ(d.DayOfWeek(), 4);  // a Thursday
  // 23:59:30.250 plus 30 seconds is 00:00:00.250 on 1 March.
  DateTime next = d.AddSeconds(30);
  EXPECT_EQ(next.Month(), 3);
  EXPECT_EQ(next.Day(), 1);
  EXPECT_EQ(next.Hour(), 0);
  // February 2023 has no 31st, so the day is cut to the month's last one and does not run over
  // into March.
  EXPECT_EQ(DateTime(2023, 1, 31).AddMonths(1).Day(), 28);
  EXPECT_EQ(DateTime(1970, 1, 1).SecondsSince1970(), 0);
  // 86,400,000 milliseconds are exactly one day after 1 January 1970.
  EXPECT_EQ(DateTime::FromUnixMilliseconds(86'400'000).Day(), 2);
  EXPECT_EQ((DateTime(2024, 1, 2) - DateTime(2024, 1, 1)).TotalHours(), 24);
  EXPECT_EQ(DateTime::MinValue().Year(), 1);
  TimeSpan s = TimeSpan::FromSeconds(90061);  // 1 day 1:01:01
  EXPECT_EQ(s.Days(), 1);
  // These are the parts of the span, not totals: Hours gives 1 although 25 full hours have passed.
  EXPECT_EQ(s.Hours(), 1);
  EXPECT_EQ(s.Minutes(), 1);
  EXPECT_EQ(s.Seconds(), 1);
}

TEST(Clock, TestsFixItAndItMovesWithTheVirtualClock) {
  engine::testing::Harness h;
  // An offset of 180 minutes puts local time three hours ahead, so 05:59:50 UTC reads as hour 8,
  // and converting back gives 5 again.
  Clock::SetUtcOffsetMinutes(180);
  Clock::Set(DateTime(2026, 12, 27, 5, 59, 50, 0, DateTimeKind::Utc));
  EXPECT_EQ(Clock::Now().Hour(), 8);
  EXPECT_EQ(Clock::Now().Kind(), DateTimeKind::Local);
  EXPECT_EQ(Clock::Now().ToUniversalTime().Hour(), 5);
  // Twenty virtual seconds lead from 05:59:50 to 06:00:10; the check on the seconds allows one
  // either way.
  h.Advance(20.0);
  EXPECT_EQ(Clock::UtcNow().Hour(), 6);
  EXPECT_EQ(Clock::UtcNow().Minute(), 0);
  EXPECT_NEAR(double(Clock::UtcNow().Second()), 10, 1);
  // The clock and its zone are shared by the whole process, so they go back to the system's before
  // another test runs.
  Clock::UseSystem();
  Clock::UseSystemZone();
  EXPECT_GT(Clock::UtcNow().Year(), 2020);
}

TEST(Application, DeviceIdIsKeptPerDataFolder) {
  std::string first, again, other;
  {
    engine::testing::Harness h;
    // The folder is kept because the test goes on using it by path; it removes the folder itself
    // at the end of the block.
    h.KeepDataDir();
    first = Application::deviceUniqueIdentifier();
    std::string dir = h.dataDir();
    Application::SetPersistentDataPath(dir);
    again = Application::deviceUniqueIdentifier();
    std::filesystem::remove_all(dir);
  }
  {
    // A second harness brings a data folder of its own, and with it a different id.
    engine::testing::Harness h;
    other = Application::deviceUniqueIdentifier();
  }
  EXPECT_EQ(first.size(), 32u);
  EXPECT_EQ(first, again);
  EXPECT_NE(first, other);
}

// The start of the game does not wait for the disk: the new id's file is there at once (a killed
// game finds it), and is flushed when the game pauses or quits.
TEST(Application, NewDeviceIdIsOnDiskAtOnceAndFlushedLater) {
  engine::testing::Harness h;
  const std::string id = Application::deviceUniqueIdentifier();
  const std::string file = files::Join(h.dataDir(), "device-id");
  // A missing file reads as empty text here, so the comparison fails instead of throwing.
  EXPECT_EQ(files::ReadFile(file).value_or(""), id + "\n");
  Application::FlushDeviceId();
  Application::FlushDeviceId();  // nothing left to flush
  EXPECT_EQ(files::ReadFile(file).value_or(""), id + "\n");

  std::string error;
  EXPECT_TRUE(files::SyncFile(file, &error)) << error;
  EXPECT_FALSE(files::SyncFile(files::Join(h.dataDir(), "missing"), &error));
  EXPECT_NE(error.find("missing"), std::string::npos) << error;
}

TEST(Application, LocaleComesFromTheEnvironment) {
  struct Case {
    const char* lang;
    const char* language;
    const char* region;
    const char* culture;
  };
  const char* saved = std::getenv("LANG");
  // Copied because the pointer from getenv may no longer be valid after setenv; later the pointer
  // serves only to tell whether the variable was set.
  std::string keep = saved ? saved : "";
  const char* lcAll = std::getenv("LC_ALL");
  std::string keepAll = lcAll ? lcAll : "";
  // LC_ALL and LC_MESSAGES take precedence over LANG, so they would hide the values under test.
  unsetenv("LC_ALL");
  unsetenv("LC_MESSAGES");
  // The region follows the territory in LANG, but the culture follows the language: ar_EG gives EG
  // with ar-SA, and en_GB gives GB with en-US. Plain "C" falls back to English and US.
  for (Case c : {Case{"zh_CN.UTF-8", "ChineseSimplified", "CN", "zh-CN"}, Case{"ar_EG.UTF-8", "Arabic", "EG", "ar-SA"},
                 Case{"en_GB.UTF-8", "English", "GB", "en-US"}, Case{"C", "English", "US", "en-US"}}) {
    setenv("LANG", c.lang, 1);
    Application::ReloadLocale();
    EXPECT_EQ(Application::systemLanguage(), c.language) << c.lang;
    EXPECT_EQ(Application::region(), c.region) << c.lang;
    EXPECT_EQ(Application::cultureName(), c.culture) << c.lang;
  }
  if (saved) setenv("LANG", keep.c_str(), 1);
  else unsetenv("LANG");
  if (lcAll) setenv("LC_ALL", keepAll.c_str(), 1);
  Application::ReloadLocale();
  Application::SetReachabilityOverride(NetworkReachability::NotReachable);
  EXPECT_EQ(Application::internetReachability(), NetworkReachability::NotReachable);
  // Clears the override, which would otherwise stay in force for later tests in the process.
  Application::SetReachabilityOverride(std::nullopt);
}

}  // namespace
