#pragma once
#include <string>

#include "match/MatchSummary.h"

/// A cached challenge's best players changed; the map is the cached summary's own.
struct MatchTopPlayersUpdate {
  MatchTopPlayersUpdate() = default;
  MatchTopPlayersUpdate(std::string matchId, const MatchSummary::PlayerMap* topPlayersData)
      : MatchId(std::move(matchId)), TopPlayersData(topPlayersData) {}
  std::string MatchId;
  const MatchSummary::PlayerMap* TopPlayersData = nullptr;
};
