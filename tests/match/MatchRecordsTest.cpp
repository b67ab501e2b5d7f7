// The duel and challenge records: what a new one holds, and that SetValue fills every field.
#include <gtest/gtest.h>

#include "match/ChallengeData.h"
#include "match/MatchPlayerInfo.h"
#include "match/MatchSummary.h"
#include "match/NetworkMatchPlayerInfo.h"
#include "match/PlayerData.h"
#include "match/RoundBasePlayerData.h"

namespace {

// The two sides are separate types, so their shared fields are copied into one table. Only isAI
// differs: an enemy counts as the computer until told otherwise. Its playerData starts out null
// and needs a check before use.
TEST(MatchRecordsTest, DuelSidesStartWithTheirDefaults) {
  MatchPlayerInfo self;
  NetworkMatchPlayerInfo enemy;
  struct Case {
    const char* what;
    bool isAI;
    std::string country;
    int weapon, scope, bullet;
    bool expectedAI;
  };
  const Case cases[] = {
      {"self", self.isAI, self.countryCode, self.weaponId, self.scopeId, self.bulletId, false},
      {"enemy", enemy.isAI, enemy.countryCode, enemy.weaponId, enemy.scopeId, enemy.bulletId, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.isAI, c.expectedAI) << c.what;
    EXPECT_EQ(c.country, "UnKnown") << c.what;
    EXPECT_EQ(c.weapon, 1) << c.what;
    EXPECT_EQ(c.scope, 1) << c.what;
    EXPECT_EQ(c.bullet, 1) << c.what;
  }
  EXPECT_TRUE(self.playerName.empty());
  EXPECT_TRUE(self.scores.empty());
  EXPECT_FALSE(self.headSprite);
  EXPECT_FALSE(enemy.headSprite);
  EXPECT_TRUE(enemy.playerDataKey.empty());
  EXPECT_EQ(enemy.playerData, nullptr);
  EXPECT_FALSE(enemy.commitAfterPlay);
}

// The values differ from the defaults, so a field that SetValue skipped would show.
TEST(MatchRecordsTest, SetValueFillsEveryField) {
  RoundBasePlayerData recorded;
  recorded.SetValue("Ana", "http://a/1.png", {3, 9, 10}, 1500);
  EXPECT_EQ(recorded.DisplayName, "Ana");
  EXPECT_EQ(recorded.AvatarUrl, "http://a/1.png");
  EXPECT_EQ(recorded.Score, (std::vector<int>{3, 9, 10}));
  EXPECT_EQ(recorded.Bet, 1500);

  auto own = std::make_shared<PlayerData>();
  own->SetValue("dev-1", 85.987655, 700);
  EXPECT_EQ(own->PlayerId, "dev-1");
  EXPECT_DOUBLE_EQ(own->Score, 85.987655);
  EXPECT_EQ(own->Bet, 700);

  MatchSummary summary;
  // `own` is passed twice, as the current player and in the map. The checks compare pointers, so
  // the summary must keep the very same object in both places, and a change to it is seen through
  // either.
  summary.SetValue("20270101120000-dev-1", "level-12", 700, "2027/01/01 12:00:00", -1, 3, 2100, own,
                   {{"dev-1", own}});
  EXPECT_EQ(summary.MatchId, "20270101120000-dev-1");
  EXPECT_EQ(summary.MatchName, "level-12");
  EXPECT_EQ(summary.Bet, 700);
  EXPECT_EQ(summary.Deadline, "2027/01/01 12:00:00");
  EXPECT_EQ(summary.MaxPlayers, -1);
  EXPECT_EQ(summary.TotalPlayer, 3);
  EXPECT_EQ(summary.TotalBet, 2100);
  EXPECT_EQ(summary.CurrPlayerData, own);
  // Asserted first because at() throws on a missing key.
  ASSERT_EQ(summary.TopPlayersData.count("dev-1"), 1u);
  EXPECT_EQ(summary.TopPlayersData.at("dev-1"), own);
}

// The word alone is not enough: "20270101120000global" lacks the hyphen before it and is not
// global. Nothing but MatchId is set, so the answer depends on the id alone.
TEST(MatchRecordsTest, GlobalMatchesAreKnownByTheirId) {
  struct Case {
    const char* id;
    bool global;
  };
  const Case cases[] = {
      {"20270101120000-global-7", true},
      {"20270101120000-dev-1", false},
      {"20270101120000global", false},
      {"", false},
  };
  for (const Case& c : cases) {
    MatchSummary summary;
    summary.MatchId = c.id;
    EXPECT_EQ(summary.IsGlobalMatch(), c.global) << c.id;
  }
}

// The level index starts at -1, which can't be mistaken for a real position in a list, as 0 could.
// The summary is null until a challenge is filled in.
TEST(MatchRecordsTest, ANewChallengeIsNotJoinedAndHasNoLevel) {
  ChallengeData challenge;
  EXPECT_FALSE(challenge.isInChallenge);
  EXPECT_EQ(challenge.matchSummaryData, nullptr);
  EXPECT_TRUE(challenge.challenger.empty());
  EXPECT_EQ(challenge.challengeLevelIndex, -1);
}

}  // namespace
