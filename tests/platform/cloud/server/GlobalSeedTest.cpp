// The administrator's file of global challenges: what each entry becomes, and files refused.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/cloud/server/GlobalSeed.h"

namespace {

// 2026-03-04 12:00:00 UTC.
constexpr int64_t kNoon = 1772625600000;

// Feeds literal JSON texts to GlobalChallengeSeed with a fixed clock, so the expected keys and
// deadlines are constants that don't move with the day. An accepted text comes back as one JSON
// object of paths and values, a refused one as an empty result with a message in the error string.
TEST(GlobalSeedTest, EachEntryBecomesAnOpenChallengeListedUntilItsDeadline) {
  std::string error;
  auto body = cloud::server::GlobalChallengeSeed(
      R"([{"level": 7, "bet": 1000, "hours": 6}, // a comment is allowed
          {"level": 12, "bet": 2500, "hours": 0.5, "maxPlayers": 50}])",
      kNoon, &error);
  ASSERT_TRUE(body) << error;
  auto update = nlohmann::json::parse(*body);
  // Two paths for each of the two entries: its line in GlobalChallengeList and its ChallengeMatch
  // record. Both carry one id, made of the deadline's digits, "-global-" and the entry's place
  // counted from 1.
  EXPECT_EQ(update.size(), 4u);
  EXPECT_EQ(update["GlobalChallengeList/20260304180000-global-1"], "2026/03/04 18:00:00");
  EXPECT_EQ(update["GlobalChallengeList/20260304123000-global-2"], "2026/03/04 12:30:00");
  const auto& first = update["ChallengeMatch/20260304180000-global-1"];
  EXPECT_EQ(first["MatchName"], "level-7");
  EXPECT_EQ(first["MatchBet"], 1000);
  EXPECT_EQ(first["Deadline"], "2026/03/04 18:00:00");
  // The first entry names no maxPlayers and gets -1.
  EXPECT_EQ(first["MaxPlayers"], -1);
  EXPECT_EQ(first["TotalPlayer"], 0);
  EXPECT_EQ(first["TotalBet"], 0);
  EXPECT_EQ(update["ChallengeMatch/20260304123000-global-2"]["MaxPlayers"], 50);
}

TEST(GlobalSeedTest, FilesThatAreNotAListOfChallengesAreRefused) {
  const char* files[] = {
      "{not json", "{}", "[]", R"([{"bet": 1000, "hours": 6}])", R"([{"level": 0, "bet": 1000, "hours": 6}])",
      R"([{"level": 1000, "bet": 1000, "hours": 6}])", R"([{"level": 7, "bet": 0, "hours": 6}])",
      R"([{"level": 7, "bet": 1000, "hours": -1}])", R"([{"level": 7, "bet": 1000, "hours": 6, "maxPlayers": "x"}])",
      R"([{"level": "7", "bet": 1000, "hours": 6}])",
  };
  for (const char* f : files) {
    std::string error;
    EXPECT_FALSE(cloud::server::GlobalChallengeSeed(f, kNoon, &error)) << f;
    EXPECT_FALSE(error.empty()) << f;
  }
}

}  // namespace
