// Reading match values from outside: the one id grammar, finite scores, checked counters,
// deadlines, notification delays and pool records clamped before the computer replays them.
#include <gtest/gtest.h>

#include "match/MatchManager.h"
#include "match/MatchValues.h"
#include "match/RoundBasePlayerData.h"
#include "platform/engine/DateTime.h"

namespace {

using cloud::Variant;

// An id starts with 2, holds at least one hyphen, and otherwise uses letters, digits, hyphens and
// underscores. Ids are joined into database paths, where a slash would lead to another node. The
// limit is 128 characters: "2-" plus 126 passes, plus 127 makes 129 and fails.
TEST(MatchValuesTest, OneGrammarForMatchIds) {
  const std::string dev(32, 'a');
  struct Case {
    std::string id;
    bool ok;
  } cases[] = {
      {"20260304050607-" + dev, true},
      {"20260304050607-global-x_1", true},
      {"", false},
      {"10260304050607-" + dev, false},  // must start with 2
      {"20260304050607", false},         // must hold a "-"
      {"2026/../Leaderboard-x", false},
      {"2026-a.b", false},
      {"2026-a#b", false},
      {"2026-a b", false},
      {"2026-\xc3\xa9", false},
      {"2-" + std::string(126, 'x'), true},
      {"2-" + std::string(127, 'x'), false},  // over 128
  };
  for (const Case& c : cases) EXPECT_EQ(match::IsMatchId(c.id), c.ok) << c.id;
}

// The two readers fail differently. A bad score becomes 0, while a bad counter becomes nullopt, so
// the caller can tell it from a real 0. A negative score is refused, but -1 is a valid counter, as
// MaxPlayers uses it for no limit.
TEST(MatchValuesTest, ScoresAreFiniteAndCountersChecked) {
  struct ScoreCase {
    Variant v;
    double expected;
  } scores[] = {
      {Variant(85.987655), 85.987655}, {Variant("85.987655"), 85.987655}, {Variant(" 12.5 "), 12.5},
      {Variant(7), 7.0},               {Variant("nan"), 0.0},             {Variant("NaN"), 0.0},
      {Variant("inf"), 0.0},           {Variant("-inf"), 0.0},            {Variant("1e400"), 0.0},
      {Variant("-3"), 0.0},            {Variant("12,5"), 0.0},            {Variant("ten"), 0.0},
      {Variant(), 0.0},                {Variant(true), 0.0},
  };
  // "1e400" is too large for a double and gives 0 instead of infinity. Spaces around a number are
  // accepted, but "12,5" is refused whole, not read as 12.
  for (const ScoreCase& c : scores) EXPECT_DOUBLE_EQ(match::ScoreValue(c.v), c.expected) << c.v.ToJson();

  // A double passes only when it is whole: 3.0 gives 3, while 3.5 is refused and not rounded.
  // Values beyond int, such as 2 to the 40th, are refused and do not wrap.
  struct CountCase {
    Variant v;
    std::optional<int> expected;
  } counts[] = {
      {Variant(700), 700},   {Variant("700"), 700},           {Variant("-1"), -1},
      {Variant(3.0), 3},     {Variant(3.5), std::nullopt},    {Variant("3.5"), std::nullopt},
      {Variant("x"), std::nullopt}, {Variant("99999999999"), std::nullopt},
      {Variant(int64_t(1) << 40), std::nullopt}, {Variant(), std::nullopt},
  };
  for (const CountCase& c : counts) EXPECT_EQ(match::CountValue(c.v), c.expected) << c.v.ToJson();
}

TEST(MatchValuesTest, DeadlinesReadAsUtcAndDelaysAreClamped) {
  // The two times differ only in the half of the day. A 12-hour reading or format would turn both
  // into 06:05:09 and make the gap 0 instead of 12 hours.
  auto evening = match::ParseDeadline("2021/03/07 18:05:09");
  auto morning = match::ParseDeadline("2021/03/07 06:05:09");
  ASSERT_TRUE(evening && morning);
  EXPECT_EQ(match::FormatDeadline(*evening), "2021/03/07 18:05:09");
  EXPECT_EQ(match::FormatDeadline(*morning), "2021/03/07 06:05:09");
  EXPECT_EQ((*evening - *morning).TotalHours(), 12.0);
  for (const char* bad : {"", "2021-03-07 18:05:09", "2021/13/07 18:05:09", "2021/03/07 18:05", "tomorrow"})
    EXPECT_FALSE(match::ParseDeadline(bad)) << bad;

  engine::DateTime now = *evening;
  EXPECT_EQ(match::DelayUntil(now.AddMinutes(90), now).TotalMinutes(), 90.0);
  // A deadline already past gives a delay of zero, never a negative one; the next check caps a far
  // one at 30 days.
  EXPECT_EQ(match::DelayUntil(now.AddMinutes(-5), now).Ticks(), 0);
  EXPECT_EQ(match::DelayUntil(*match::ParseDeadline("9999/12/31 23:59:59"), now).TotalDays(), 30.0);
}

TEST(MatchValuesTest, PoolRecordsAreClampedBeforeTheyPlay) {
  struct Case {
    const char* what;
    Variant record;
    // Doubles as the verdict: nullopt means that the whole record must be refused.
    std::optional<std::vector<int>> rings;
    std::string name, url;
  } cases[] = {
      {"a plain record", Variant(R"({"DisplayName":"Ann","AvatarUrl":"https://a.b/c.png","Score":[7,10,11,0],"Bet":600})"),
       std::vector<int>{7, 10, 11, 0}, "Ann", "https://a.b/c.png"},
      {"rings out of range, too many and too few", Variant(R"({"DisplayName":"B","Score":[-4,99,"8",5,6]})"),
       std::vector<int>{0, 11, 8, 5}, "B", ""},
      {"short of rounds", Variant(R"({"DisplayName":"C","Score":[3]})"), std::vector<int>{3, 0, 0, 0}, "C", ""},
      {"markup and a long name",
       Variant(R"({"DisplayName":"<color=red>Mallory</color> the very long named one","AvatarUrl":"file:///etc/passwd"})"),
       std::vector<int>{0, 0, 0, 0}, "Mallory the very long na", ""},
      {"as a map", Variant::FromMap({{"DisplayName", "D"}, {"AvatarUrl", "http://x/" + std::string(600, 'y')}}),
       std::vector<int>{0, 0, 0, 0}, "D", ""},
      {"over 2 KB", Variant(R"({"DisplayName":")" + std::string(2100, 'z') + R"("})"), std::nullopt, "", ""},
      {"not JSON", Variant("{oops"), std::nullopt, "", ""},
      {"not a record", Variant(12), std::nullopt, "", ""},
  };
  for (const Case& c : cases) {
    // With 4 rounds asked for, the score always comes back with four rings, each from 0 to 11. So
    // [-4, 99, "8", 5, 6] becomes 0, 11, 8, 5 and a lone 3 is filled up with zeros. Tags leave the
    // name before it is cut to 24 characters; an unfit address is dropped whole.
    auto got = match::ReadPoolRecord(c.record, 4);
    ASSERT_EQ(got.has_value(), c.rings.has_value()) << c.what;
    if (!got) continue;
    EXPECT_EQ(got->Score, *c.rings) << c.what;
    EXPECT_EQ(got->DisplayName, c.name) << c.what;
    EXPECT_EQ(got->AvatarUrl, c.url) << c.what;
    // Most of the records carry no bet, and even then the result must not be negative.
    EXPECT_GE(got->Bet, 0) << c.what;
  }
}

// Builds a summary whose players are p1, p2 and so on, in the order of the scores. A name that is
// not among them leaves CurrPlayerData null, which is how the "nobody" case is made.
std::shared_ptr<MatchSummary> Ranked(int pot, std::vector<double> scores, std::string me) {
  auto s = std::make_shared<MatchSummary>();
  s->TotalBet = pot;
  for (std::size_t i = 0; i < scores.size(); ++i) {
    std::string id = "p" + std::to_string(i + 1);
    s->TopPlayersData[id] = std::make_shared<PlayerData>(id, scores[i], 500);
  }
  // Looked up with count first, since operator[] would insert an empty entry for an unknown name
  // and change the number of players.
  if (s->TopPlayersData.count(me)) s->CurrPlayerData = s->TopPlayersData[me];
  return s;
}

// Three or more players share 60, 30 and 10 percent, so 1500 gives 900, 450 and 150, and the
// fourth gets nothing. Two share 70 and 30; one alone takes it all. The rank comes from the score
// and not from the id: p2 with 20 beats p1 with 10.
TEST(MatchValuesTest, SharesOfThePot) {
  struct Case {
    int pot;
    std::vector<double> scores;
    std::string me;
    int expected;
  } cases[] = {
      {1500, {90, 80, 70}, "p1", 900}, {1500, {90, 80, 70}, "p2", 450}, {1500, {90, 80, 70}, "p3", 150},
      {1000, {10, 20}, "p2", 700},     {1000, {10, 20}, "p1", 300},     {777, {5}, "p1", 777},
      {2000, {4, 3, 2, 1}, "p4", 0},   {1500, {90, 80, 70}, "nobody", 0},
      {1001, {3, 2, 1}, "p3", 100},  // truncated
  };
  for (const Case& c : cases)
    EXPECT_EQ(MatchManager::CalculateMatchReward(Ranked(c.pot, c.scores, c.me).get()), c.expected)
        << c.pot << " " << c.me;
  EXPECT_EQ(MatchManager::CalculateMatchReward(nullptr), 0);
}

// A match ends at its deadline, the exact second included, or earlier once it is full: 3 of 3
// players finish it a day ahead. With -1 even 50 players don't fill it. A deadline that can't be
// read counts as finished.
TEST(MatchValuesTest, FinishedByDeadlineOrFullness) {
  engine::Clock::Set(*match::ParseDeadline("2026/03/04 12:00:00"));
  struct Case {
    const char* deadline;
    int maxPlayers, totalPlayer;
    bool finished;
  } cases[] = {
      {"2026/03/04 12:00:01", -1, 50, false}, {"2026/03/04 12:00:00", -1, 1, true},
      {"2026/03/04 11:59:59", -1, 1, true},   {"2026/03/05 12:00:00", 3, 3, true},
      {"2026/03/05 12:00:00", 3, 2, false},   {"not a date", -1, 1, true},
  };
  for (const Case& c : cases) {
    MatchSummary s;
    s.Deadline = c.deadline;
    s.MaxPlayers = c.maxPlayers;
    s.TotalPlayer = c.totalPlayer;
    EXPECT_EQ(MatchManager::IsMatchFinished(&s), c.finished) << c.deadline << " " << c.maxPlayers;
  }
  EXPECT_FALSE(MatchManager::IsMatchFinished(nullptr));
  // The clock is shared, so the fixed time must not stay behind for later tests.
  engine::Clock::UseSystem();
}

}  // namespace
