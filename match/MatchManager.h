#pragma once
// The match service: the one way the game reads and writes challenge matches and the duel
// opponent pool in the cloud. This holds what the round needs of it so far: dropping the match
// summary listeners when a level scene starts, and the weighted draw of a computer opponent's
// ring for one round.
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "match/GlobalMatchConfig.h"
#include "match/MatchSummary.h"
#include "match/RoundBasePlayerData.h"
#include "platform/engine/DateTime.h"

#include "platform/cloud/DatabaseReference.h"
#include "platform/cloud/Query.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Object.h"

class MatchManager : public engine::Behaviour {
 public:
  /// The service of this run; none before its object is made or after it is gone.
  static engine::Ref<MatchManager> Instance;

  /// Match id -> the reference a value listener on "TotalPlayer" (resp. "TotalBet") is on.
  std::map<std::string, cloud::DatabaseReference> DRMatchTotalPlayer, DRMatchTotalBet;

  /// Removes every value listener of both tables and empties them.
  void RemoveAllMatchSummaryListner();

  /// A ring for one round drawn by the weights of the classic level being played
  /// (`AIRoundNumProbability`, by position from 1); 8 when the level has no weights.
  static int GetRandomScore();
  /// The same for a given draw r in [0, sum of weights).
  static int RingForDraw(const std::vector<int>& weights, int r);

  // ---- matches in the cloud ----
  static constexpr const char* ChallengeMatchKey = "ChallengeMatch";
  static constexpr const char* MatchDataKey = "MatchData";
  static constexpr const char* MatchClaimsKey = "MatchClaims";
  static constexpr const char* MatchNameKey = "MatchName";
  static constexpr const char* MatchBetKey = "MatchBet";
  static constexpr const char* DeadlineKey = "Deadline";
  static constexpr const char* MaxPlayersKey = "MaxPlayers";
  static constexpr const char* TotalPlayerKey = "TotalPlayer";
  static constexpr const char* TotalBetKey = "TotalBet";
  static constexpr const char* PlayerScoreKey = "Score";
  static constexpr const char* PlayerBetKey = "Bet";
  static constexpr int MinKeysInMatchData = 6;
  static constexpr int MatchTopPlayersCount = 20;
  /// Stored settings key of the claimed matches: match id -> coins paid.
  static constexpr const char* ClaimedMatchesKey = "ClaimedMatches";

  /// Signed in with a cloud database to talk to.
  static bool SignedIn();

  using SummaryCallback = std::function<void(std::shared_ptr<MatchSummary>)>;
  using BoolCallback = std::function<void(bool)>;

  /// Match id -> summary; entries stay for the run.
  const std::map<std::string, std::shared_ptr<MatchSummary>>& MATCH_SUMMARY_DATA() const { return MatchSummaryData; }

  /// The cached summary at once, else read from the cloud; none when signed out, on failure, for
  /// an id outside the match id grammar or an illegal record.
  void GetMatchSummaryData(const std::string& matchId, bool addListner, SummaryCallback callback);
  /// Six keys, a readable deadline and whole-number counters.
  static bool IsLegalMatchSummaryData(const cloud::DataSnapshot& snapshot);
  /// A summary from a legal record (counters and deadline parsed); none otherwise.
  static std::shared_ptr<MatchSummary> SummaryFromSnapshot(const std::string& matchId, const cloud::DataSnapshot& snapshot);
  /// A participant entry; none when the child has no children.
  static std::shared_ptr<PlayerData> PlayerFromSnapshot(const cloud::DataSnapshot& child);

  /// Makes a match with the creator as its first participant, in one write; a match already made
  /// in that second (a second creation by this device) is never overwritten: the next second is
  /// used instead.
  void CreateChallengeMatch(const std::string& matchName, int bet, int durationInMins, int maxPlayers, double score,
                            SummaryCallback createCallback);
  /// Joins, or pays again to retry: the entry, the pot and (for a new player) the player count
  /// move together in one write by server increments, so the pot is always the sum of the bets.
  void JoinChallengeMatch(std::shared_ptr<MatchSummary> matchSummaryData,
                          std::function<void(bool, std::shared_ptr<PlayerData>)> joinCallback);
  /// Stores this device's score, keeping the higher of the stored and the given one.
  void CommitChallengeMatchScore(const std::string& challengeMatchId, const PlayerData& playerData,
                                 BoolCallback commitCallback);
  void UpdateLocalUserData(const std::string& matchId, double score, int bet);

  /// Deadline reached (an unreadable one counts as reached) or the match full; false for none.
  static bool IsMatchFinished(const MatchSummary* matchSummaryData);
  /// This player's share of the pot among the best three; 0 when none.
  static int CalculateMatchReward(const MatchSummary* matchSummaryData);
  /// error, finished, reward, match id. A match already claimed on this device answers error.
  void GetMatchReward(const std::string& matchId, std::function<void(bool, bool, int, std::string)> rewardCallback);
  /// Pays a finished match's share once: the stored ledger first, one claim in flight per id, a
  /// create-only marker in the cloud, then the coins and the ledger entry in the same frame.
  /// Calls back with whether coins were paid now and how many.
  void ClaimMatchReward(const std::string& matchId, std::function<void(bool, int)> callback);
  static bool IsClaimed(const std::string& matchId);

  // ---- the opponent pool ----
  /// One entry per classic card cost (set on the service's object).
  std::vector<GlobalMatchConfig> GlobalMatchConfigList;
  /// The first entry named `globalMatchId`; none when there is none.
  const GlobalMatchConfig* GetGlobalMatchConfig(const std::string& globalMatchId) const;

  using OpponentCallback = std::function<void(std::string key, std::shared_ptr<RoundBasePlayerData> data,
                                              bool commitAfterPlay)>;
  /// Finds a duel opponent: the oldest pool record of another device (clamped to `rounds`), else a
  /// made-up player, recorded after the duel only while the pool is below its size. No data when
  /// signed out or the pool is unknown; a made-up player that is never recorded when the read fails.
  void StartRandomAsyncRoundBaseMatch(const std::string& globalMatchId, int rounds, OpponentCallback callback);
  /// Removes the record played against (not waited for) and adds `playerData` under this device.
  void CommitRandomAsyncRoundBaseMatchScore(const std::string& globalMatchId, const std::string& removeDataId,
                                            std::shared_ptr<RoundBasePlayerData> playerData, BoolCallback commitCallback);
  /// "Player" and 1000..9998, a built-in avatar, `rounds` weighted rings and the pool's bet.
  static std::shared_ptr<RoundBasePlayerData> MakeUpRoundBasePlayer(const GlobalMatchConfig& config, int rounds);
  /// The JSON text a pool entry holds: DisplayName, AvatarUrl, Score, Bet in that order.
  static std::string PoolRecordJson(const RoundBasePlayerData& data);
  /// A pool key: the UTC time "yyyyMMddHHmmss", "_" and the device id.
  static std::string PoolKey(engine::DateTime utc, const std::string& device);

  void Awake() override;
  void OnDestroy() override;

 protected:
  std::map<std::string, std::shared_ptr<MatchSummary>> MatchSummaryData;
  std::set<std::string> claimsInFlight_;
  std::set<std::string> createdIds_;
  void TryCreate(std::string matchName, int bet, int durationInMins, int maxPlayers, double score,
                 engine::DateTime start, int attempt, SummaryCallback callback);

  void OnTotalPlayerChanged(const cloud::ValueChangedEventArgs& args);
  void OnTotalBetChanged(const cloud::ValueChangedEventArgs& args);
  cloud::ValueHandler totalPlayerHandler_{this, &MatchManager::OnTotalPlayerChanged};
  cloud::ValueHandler totalBetHandler_{this, &MatchManager::OnTotalBetChanged};
};
