#pragma once
// Starting a duel against the computer. The matchmaking window takes the player's seat as it
// opens and seats the opponent it found (the stake taken as the opponent shows); StartComputerDuel
// does the same steps at once for a given card, for duels that skip the search.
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
/// The player's side becomes the duel's and the game mode the duel's; returns that side.
std::shared_ptr<MatchPlayerInfo> TakeSelfSeat();
/// The opponent takes its seat: the stake is taken and the record becomes the current opponent,
/// with the placeholder avatar or, for a built-in avatar, its picture, which the duel's bar, turn
/// banner and result screen show. False, taking nothing and clearing both sides, when the coins no
/// longer cover the stake.
bool SeatOpponent(std::shared_ptr<NetworkMatchPlayerInfo> opponent);
/// All of it in order: card, the player's seat, the opponent's seat, scene. False (nothing taken,
/// nothing loaded) when the coins do not cover the stake.
bool StartComputerDuel(const ClassicLevelInfo& level, std::shared_ptr<RoundBasePlayerData> player = nullptr,
                       std::string playerDataKey = {}, bool commitAfterPlay = false);

}  // namespace duel
