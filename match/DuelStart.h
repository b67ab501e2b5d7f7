#pragma once
// Starting a duel the way the matchmaking window does once it has an opponent: the classic card
// becomes the current one, both sides' match records are made (the opponent played by the
// computer, from a recorded player or made up), the stake is taken, and the card's level scene
// loads. The matchmaking window calls the pieces; the whole-game flows call StartComputerDuel.
#include <memory>
#include <string>

#include "data/ClassicLevelInfo.h"

class MatchPlayerInfo;
class NetworkMatchPlayerInfo;
class RoundBasePlayerData;

namespace duel {

/// The player's own side: profile name, country and avatar, the equipped items, no rounds yet.
std::shared_ptr<MatchPlayerInfo> MakeSelfInfo();
/// A player made up for an opponent: "Player" and nine digits, a built-in avatar, four rounds
/// drawn by the current card's weights, the current card's stake.
std::shared_ptr<RoundBasePlayerData> MakeUpPlayer();
/// The computer-played opponent replaying `player` (made up when none), with a country of the
/// computer-player table and items drawn by their computer weights.
std::shared_ptr<NetworkMatchPlayerInfo> MakeComputerOpponent(std::shared_ptr<RoundBasePlayerData> player = nullptr,
                                                             std::string playerDataKey = {},
                                                             bool commitAfterPlay = false);
/// Takes the current card's stake from the coins; false, taking nothing, when the coins do not
/// cover it.
bool TakeStake();
/// All of it in order: card, mode, records, stake, scene. False (nothing taken, nothing loaded)
/// when the coins do not cover the stake.
bool StartComputerDuel(const ClassicLevelInfo& level, std::shared_ptr<RoundBasePlayerData> player = nullptr,
                       std::string playerDataKey = {}, bool commitAfterPlay = false);

}  // namespace duel
