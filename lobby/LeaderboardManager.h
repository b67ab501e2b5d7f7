#pragma once
// The players' best values on the cloud leaderboards, one global board and one per country.
// A value on a board only ever grows. Pages are read best first into a local cache that live
// listeners keep current; "ON_LEADERBOARD_UPDATED" tells the window a cached board changed.
// Other devices write these nodes, so a value that is not a whole number in 32-bit range is
// skipped (and logged), and a player key must be a valid cloud key before it names a profile.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "lobby/PlayerScore.h"
#include "platform/cloud/Query.h"
#include "platform/engine/Behaviour.h"

namespace cloud {
class Database;
class DatabaseReference;
class DataSnapshot;
}  // namespace cloud

class LeaderboardManager : public engine::Behaviour {
 public:
  static constexpr const char* LeaderboardRootKey = "Leaderboard";
  static constexpr const char* GlobalLeaderboardKey = "GLOBAL";
  static constexpr const char* TOTAL_LEVEL_LEADERBOARD = "total_level";
  static constexpr int LEADERBOARD_PAGE_SIZE = 20;
  /// The boards whose own score is fetched at sign-in.
  static const std::vector<std::string> LeaderboardList;
  using PageCallback = std::function<void(const std::vector<PlayerScore>*)>;

  /// The live service; none before it is created.
  static LeaderboardManager* Instance() { return instance.get(); }

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  /// Raises the player's value on `leaderboardId` to at least `score` (and on the country board
  /// too when asked); `commitCallback` hears whether it went through. Signed out: false at once.
  void CommitPlayerScore(const std::string& leaderboardId, int score, bool commitToCountryLeaderboardToo,
                         std::function<void(bool)> commitCallback);

  /// A page of the board, best first; none when signed out or on failure.
  void GetLeaderboard(const std::string& leaderboardId, bool countryLeaderboard, int startIndex, int maxCount,
                      PageCallback getCallback);
  /// The player's own global value, cached after the first read; none when signed out, on
  /// failure or when nothing is stored yet.
  void GetCurrPlayerScore(const std::string& leaderboardId, std::function<void(const PlayerScore*)> getCallback);

  void AddLeaderboardListner(const std::string& leaderboardId, bool countryLeaderboard);
  void RemoveLeaderboardListner(const std::string& leaderboardKey);
  void RemoveAllLeaderboardListner();

  /// Players sorted by score, highest first (ties keep their cache order), from `startIndex`.
  std::vector<PlayerScore> GetCachedLeaderboard(const std::string& leaderboardKey, int startIndex, int maxCount) const;
  /// The lowest cached score, or the largest 32-bit integer when nothing is cached.
  int GetCachedLastScoreOfLeaderboard(const std::string& leaderboardKey) const;
  bool HasCachedAllRequestData(const std::string& leaderboardKey, int startIndex, int maxCount) const;
  bool HasCachedSomeData(const std::string& leaderboardKey, int startIndex, int maxCount) const;

  /// Board id + "GLOBAL" or the region code.
  static std::string LeaderboardKey(const std::string& leaderboardId, bool countryLeaderboard);
  /// A value stored by some device as a score: a whole number in 32-bit range, else none.
  static std::optional<int> ScoreOf(const cloud::DataSnapshot& snapshot);

  std::shared_ptr<cloud::Database> Database;
  /// Board key -> player id -> value, in the order players were first cached.
  struct CachedBoard {
    std::vector<PlayerScore> players;
    PlayerScore* Find(const std::string& playerId);
  };
  std::map<std::string, CachedBoard> LeaderboardCache;
  /// Board id -> this player's own value on the global board.
  std::map<std::string, PlayerScore> CurrPlayerScore;
  struct LiveQuery {
    cloud::Query query;
    cloud::ChildHandler added, changed, removed;
  };
  std::map<std::string, LiveQuery> LeaderboardQueries;

 private:
  static engine::Ref<LeaderboardManager> instance;
  void Init();
  cloud::DatabaseReference Board(const std::string& leaderboardId, bool countryLeaderboard);
  /// A player entry of another device worth caching: a valid key and a proper score.
  static std::optional<PlayerScore> EntryOf(const cloud::DataSnapshot& child);
  void OnChildAdded(const std::string& key, const cloud::ChildChangedEventArgs& e);
  void OnChildChanged(const std::string& key, const cloud::ChildChangedEventArgs& e);
  void OnChildRemoved(const std::string& key, const cloud::ChildChangedEventArgs& e);
};
