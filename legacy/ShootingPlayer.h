#pragma once
// One side of a range battle: a name, a picture and three rounds of score and win.
#include <array>
#include <string>

#include "platform/engine/Object.h"

namespace engine {
class Sprite;
}

struct ShootingPlayer {
  struct RoundData {
    int score = 0;
    bool isWin = false;
  };
  static constexpr int kRounds = 3;

  engine::Ref<engine::Sprite> playerIcon;
  std::string playerName;
  std::array<RoundData, kRounds> rounds{};
  bool isWin = false;

  /// Round i, or none.
  RoundData* GetRoundData(int i);
  /// Whether round i was won (false out of range).
  bool GetRoundWin(int i) const;
  void SetRoundWin(int i);
  /// Adds `s` to round i's score.
  void SetRoundScore(int i, int s);
  /// One of the thirty names, drawn uniformly.
  void SetRandomName();
  /// The thirty names.
  static const std::array<const char*, 30>& RandomNames();
};
