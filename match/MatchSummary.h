#pragma once
// A challenge match as read from the cloud: its settings, counters, this device's own entry and
// the best participants known.
#include <map>
#include <memory>
#include <string>

#include "match/PlayerData.h"

class MatchSummary {
 public:
  using PlayerMap = std::map<std::string, std::shared_ptr<PlayerData>>;

  void SetValue(std::string matchId, std::string matchName, int bet, std::string deadline, int maxPlayers,
                int totalPlayer, int totalBet, std::shared_ptr<PlayerData> currPlayerData, PlayerMap topPlayersData) {
    MatchId = std::move(matchId);
    MatchName = std::move(matchName);
    Bet = bet;
    Deadline = std::move(deadline);
    MaxPlayers = maxPlayers;
    TotalPlayer = totalPlayer;
    TotalBet = totalBet;
    CurrPlayerData = std::move(currPlayerData);
    TopPlayersData = std::move(topPlayersData);
  }

  /// Global challenges are made outside the app and carry "-global-" in their id.
  bool IsGlobalMatch() const { return MatchId.find("-global-") != std::string::npos; }

  std::string MatchId;
  std::string MatchName;
  int Bet = 0;
  std::string Deadline;
  int MaxPlayers = 0;
  int TotalPlayer = 0;
  int TotalBet = 0;
  /// This device's entry; none until the player has joined.
  std::shared_ptr<PlayerData> CurrPlayerData;
  PlayerMap TopPlayersData;
};
