#pragma once
// What the challenge list, details and joined windows share: the countdown text, the ranking, the
// join from a list and the claim of a finished challenge.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "match/MatchSummary.h"
#include "platform/engine/DateTime.h"

namespace engine {
class Component;
class GameObject;
}  // namespace engine

namespace match {

/// Shows or hides an object (or a component's object); none is left alone.
void Show(engine::GameObject* go, bool on);
void Show(engine::Component* c, bool on);
/// The object named `name` anywhere below `root`; none when there is none.
engine::GameObject* Child(engine::GameObject* root, const char* name);

/// "{0:hh\:mm\:ss}": the hours of the day part, minutes and seconds, two digits each; whole days
/// are not shown.
std::string CountdownText(engine::TimeSpan remaining);

/// The entries by Score, highest first, at most 20. Equal scores go by id, so the order is a
/// strict one whatever the peers wrote.
std::vector<std::shared_ptr<PlayerData>> RankedPlayers(const MatchSummary::PlayerMap& players);

/// The level of a challenge can be played: 1 to the number of levels of the table.
bool IsPlayableLevel(int level);

/// Starts `levelIndex` as a challenge: music off, challenge mode, target level, its scene.
void StartChallengeLevel(int levelIndex);

/// The join of a list row: a fresh summary, the challenge set up (no challenger), the level and the
/// coins checked, the join, then the stake and `backChallengeMatch`. `onJoined` gets the summary
/// after a paid join; `onFailed` runs when anything refused (nothing was taken then).
void JoinFromList(const std::string& matchId, std::function<void(std::shared_ptr<MatchSummary>)> onJoined,
                  std::function<void()> onFailed);

/// The claim of a row: paid at most once per match (the match service's ledger and cloud marker),
/// a positive share added to the coins and shown in the reward pop-up. `onAnswer(removed)` comes
/// with true once the match is claimed and forgotten; a running match or an error gives false.
void ClaimFromRow(const std::string& matchId, std::function<void(bool removed)> onAnswer);

}  // namespace match
