#pragma once
#include <memory>
#include <string>

#include "match/RoundBasePlayerData.h"
#include "platform/engine/Object.h"
#include "platform/engine/render/Sprite.h"

/// The duel opponent. Every opponent is played on this device, from a recorded player or made up.
class NetworkMatchPlayerInfo {
 public:
  std::string countryCode = "UnKnown";
  engine::Ref<engine::Sprite> headSprite;
  bool isAI = true;
  int weaponId = 1;
  int scopeId = 1;
  int bulletId = 1;
  /// Pool key of the recorded player; empty for a made-up one.
  std::string playerDataKey;
  /// The player it replays; none for a made-up opponent.
  std::shared_ptr<RoundBasePlayerData> playerData;
  /// The player's own rounds go into the pool after the duel.
  bool commitAfterPlay = false;
};
