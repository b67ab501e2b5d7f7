#pragma once
// What the challenge list, details and joined windows share: the countdown text, the ranking, the
// live updates of the challenge a cell shows, the rows of its players, the join from a list and the
// claim of a finished challenge.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "match/MatchSummary.h"
#include "platform/engine/DateTime.h"
#include "platform/engine/Object.h"

namespace engine {
class Behaviour;
class Component;
class GameObject;
class Object;
class Transform;
}  // namespace engine
namespace engine::ui {
class Text;
}  // namespace engine::ui
class ChallengeMatchPlayerItem;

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

/// The row `index` of a cell's player list: the one made before, or a new "ChallengeMatch/
/// MatchPlayerItem" under `parent` kept in `rows`; none when it cannot be made.
ChallengeMatchPlayerItem* PlayerRow(std::vector<engine::Ref<ChallengeMatchPlayerItem>>& rows, std::size_t index,
                                    engine::Transform* parent);

/// The live updates of the one challenge a cell shows: the player count, the pot and the best
/// players, each handed on only when it is about that challenge.
class MatchWatch {
 public:
  std::function<void(int totalPlayer)> players;
  std::function<void(int totalBet)> pot;
  std::function<void(const MatchSummary::PlayerMap& topPlayers)> podium;

  MatchWatch() = default;
  MatchWatch(const MatchWatch&) = delete;
  MatchWatch& operator=(const MatchWatch&) = delete;
  ~MatchWatch();
  /// The player count and the pot written in decimal into these texts (either may be none).
  void ShowCountsIn(engine::ui::Text* playerText, engine::ui::Text* potText);
  /// Hands on the updates of `matchId` from now on; the listening starts with the first call.
  void Watch(const std::string& matchId);
  /// No updates until the next Watch.
  void Stop();

 private:
  std::string id_;
  bool listening_ = false;
};

/// The join pressed on a list row. Ignored while `busy` (a join is under way); else `busy` is set
/// for the join and cleared when anything refused (nothing was taken then), if `cell` still lives.
/// The join: a fresh summary, the challenge set up (no challenger), the level and the coins checked,
/// the join, then the stake and `backChallengeMatch`; after a paid join `onJoined` gets the summary,
/// and with none the challenge's level starts.
void JoinFromList(engine::Object* cell, bool& busy, const std::string& matchId,
                  std::function<void(std::shared_ptr<MatchSummary>)> onJoined = nullptr);

/// The claim pressed on a row: paid at most once per match (the match service's ledger and cloud
/// marker), a positive share added to the coins and shown in the reward pop-up. `onRemoved` runs
/// once the match is claimed and forgotten, and only while `cell` lives; a running match or an error
/// leaves the row as it is.
void ClaimFromRow(engine::Object* cell, const std::string& matchId, std::function<void()> onRemoved);

/// A row whose challenge is gone: its countdown stops and it hides.
void HideRow(engine::Behaviour* cell);

}  // namespace match
