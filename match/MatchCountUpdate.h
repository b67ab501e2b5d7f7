#pragma once
#include <string>

/// A cached challenge's player count arrived.
struct MatchTotalPlayerUpdate {
  MatchTotalPlayerUpdate() = default;
  MatchTotalPlayerUpdate(std::string matchId, int totalPlayer) : MatchId(std::move(matchId)), TotalPlayer(totalPlayer) {}
  std::string MatchId;
  int TotalPlayer = 0;
};

/// A cached challenge's pot arrived.
struct MatchTotalBetUpdate {
  MatchTotalBetUpdate() = default;
  MatchTotalBetUpdate(std::string matchId, int totalBet) : MatchId(std::move(matchId)), TotalBet(totalBet) {}
  std::string MatchId;
  int TotalBet = 0;
};
