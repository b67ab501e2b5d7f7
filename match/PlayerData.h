#pragma once
#include <string>

/// One participant's entry in a challenge match: best score (points, time bonus in the fraction)
/// and what the player has paid into the pot.
class PlayerData {
 public:
  PlayerData() = default;
  PlayerData(std::string playerId, double score, int bet) { SetValue(std::move(playerId), score, bet); }

  void SetValue(std::string playerId, double score, int bet) {
    PlayerId = std::move(playerId);
    Score = score;
    Bet = bet;
  }

  std::string PlayerId;
  double Score = 0;
  int Bet = 0;
};
