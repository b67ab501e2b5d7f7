#pragma once
#include <string>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/render/Sprite.h"

/// The player's own side of a duel.
class MatchPlayerInfo {
 public:
  std::string playerName;
  std::string countryCode = "UnKnown";
  engine::Ref<engine::Sprite> headSprite;
  bool isAI = false;
  int weaponId = 1;
  int scopeId = 1;
  int bulletId = 1;
  /// One entry per finished round, in round order.
  std::vector<int> scores;
};
