#pragma once
#include <memory>
#include <string>

#include "match/MatchSummary.h"

/// The challenge the player is playing now, so the level's result screen knows whether to commit.
class ChallengeData {
 public:
  /// Set once the player has joined (or re-joined) and the level counts for the match.
  bool isInChallenge = false;
  std::shared_ptr<MatchSummary> matchSummaryData;
  /// Device id of the player whose link opened it; empty for retries from the lists.
  std::string challenger;
  /// The match's level; -1 when its name does not give one.
  int challengeLevelIndex = -1;
};
