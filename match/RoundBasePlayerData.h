#pragma once
#include <string>
#include <vector>

/// A recorded (or made-up) duel player, replayed round by round against another device.
class RoundBasePlayerData {
 public:
  void SetValue(std::string displayName, std::string avatarUrl, std::vector<int> score, int bet) {
    DisplayName = std::move(displayName);
    AvatarUrl = std::move(avatarUrl);
    Score = std::move(score);
    Bet = bet;
  }

  std::string DisplayName;
  std::string AvatarUrl;
  /// The ring value of each round, from the first.
  std::vector<int> Score;
  int Bet = 0;
};
