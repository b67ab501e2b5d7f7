#pragma once
// The players' best values on the cloud leaderboards, one global board and one per country.
// A value on a board only ever grows.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "lobby/PlayerScore.h"
#include "platform/engine/Behaviour.h"

namespace cloud {
class Database;
class DatabaseReference;
}  // namespace cloud

class LeaderboardManager : public engine::Behaviour {
 public:
  static constexpr const char* LeaderboardRootKey = "Leaderboard";
  static constexpr const char* GlobalLeaderboardKey = "GLOBAL";
  static constexpr const char* TOTAL_LEVEL_LEADERBOARD = "total_level";

  /// The live service; none before it is created.
  static LeaderboardManager* Instance() { return instance.get(); }

  void Awake() override;
  void OnDestroy() override;

  /// Raises the player's value on `leaderboardId` to at least `score` (and on the country board
  /// too when asked); `commitCallback` hears whether it went through. Signed out: false at once.
  void CommitPlayerScore(const std::string& leaderboardId, int score, bool commitToCountryLeaderboardToo,
                         std::function<void(bool)> commitCallback);

  std::shared_ptr<cloud::Database> Database;
  /// Board id -> this player's own value on the global board.
  std::map<std::string, PlayerScore> CurrPlayerScore;

 private:
  static engine::Ref<LeaderboardManager> instance;
};
