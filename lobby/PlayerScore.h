#pragma once
#include <string>

/// One player's value on a leaderboard.
struct PlayerScore {
  PlayerScore() = default;
  PlayerScore(std::string playerId, int score) : PlayerId(std::move(playerId)), Score(score) {}
  /// The player's device id.
  std::string PlayerId;
  int Score = 0;
};
