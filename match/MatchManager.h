#pragma once
// The match service: the one way the game reads and writes challenge matches and the duel
// opponent pool in the cloud. This holds what the round needs of it so far: dropping the match
// summary listeners when a level scene starts, and the weighted draw of a computer opponent's
// ring for one round.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "match/GlobalMatch.h"
#include "match/GlobalMatchConfig.h"
#include "match/MatchSummary.h"
#include "match/RoundBasePlayerData.h"
#include "platform/engine/DateTime.h"

#include "platform/cloud/DatabaseReference.h"
#include "platform/cloud/Query.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Object.h"
#include "platform/notify/NotificationService.h"
#include "social/PersonaLoomMessages.h"

class MatchManager : public engine::Behaviour {
 public:
  /// The service of this run; none before its object is made or after it is gone.
  static engine::Ref<MatchManager> Instance;

  /// Match id -> the reference a value listener on "TotalPlayer" (resp. "TotalBet") is on.
  std::map<std::string, cloud::DatabaseReference> DRMatchTotalPlayer, DRMatchTotalBet;
  /// Match id -> the top-20 query its three child listeners are on.
  std::map<std::string, cloud::Query> DRMatchTopPlayers;
  /// "GlobalChallengeList" while its listener is on.
  std::optional<cloud::DatabaseReference> DRGlobalMatchList;
  /// The open global challenges, by id.
  std::map<std::string, GlobalMatch> GlobalMatchListCache;

  /// Value listeners on the match's "TotalPlayer" and "TotalBet" (each once).
  void AddMatchSummaryListner(const std::string& matchId);
  void RemoveMatchSummaryListner(const std::string& matchId);
  /// Removes every value listener of both tables and empties them.
  void RemoveAllMatchSummaryListner();
  /// Child listeners on the match's 20 best entries (once).
  void AddMatchTopPlayerListner(const std::string& matchId);
  void RemoveMatchTopPlayerListner(const std::string& matchId);
  /// Every match listener, value and child.
  void RemoveAllListner();
  /// The open global challenges, read once; none when signed out or on failure.
  void GetGlobalChallengeMatchList(std::function<void(std::optional<std::vector<GlobalMatch>>)> callback);
  void AddGlobalMatchListListner();
  void RemoveGlobalMatchListListner();
  /// The direct children, key -> value, in the order delivered.
  static std::vector<std::pair<std::string, cloud::Variant>> ToDictionary(const cloud::DataSnapshot& snapshot);

  /// A ring for one round drawn by the weights of the classic level being played
  /// (`AIRoundNumProbability`, by position from 1); 8 when the level has no weights.
  static int GetRandomScore();
  /// The same for a given draw r in [0, sum of weights).
  static int RingForDraw(const std::vector<int>& weights, int r);

  // ---- matches in the cloud ----
  static constexpr const char* ChallengeMatchKey = "ChallengeMatch";
  static constexpr const char* MatchDataKey = "MatchData";
  static constexpr const char* MatchClaimsKey = "MatchClaims";
  static constexpr const char* GlobalChallengeMatchListKey = "GlobalChallengeList";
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
  /// Stored settings key of claims begun and not finished: match id -> the share worked out.
  static constexpr const char* ClaimsInProgressKey = "ClaimsInProgress";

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
  /// Why a claim paid nothing now.
  enum class ClaimRefusal {
    None,         ///< paid now (or recorded: see `Claimed`)
    BadId,        ///< outside the match id grammar
    SignedOut,
    Claimed,      ///< already claimed on this device, or by an earlier install (the cloud marker)
    InProgress,   ///< another claim of this match is still on its way
    Unreadable,   ///< the match could not be read, or is not a legal record
    NotJoined,    ///< this device has no entry in the match
    Running,      ///< the deadline is ahead and the match is not full
    CloudFailed,  ///< the marker could not be written; the claim stays in progress for the next try
  };
  using ClaimCallback = std::function<void(bool paid, int coins, ClaimRefusal why)>;
  /// Pays a finished match's share once: the stored ledger first, one claim in flight per id, a
  /// create-only marker in the cloud, then the coins and the ledger entry in the same frame.
  /// Always calls back, once: paid now and how many coins, or why not; the id is free to be
  /// claimed again afterwards unless it was claimed.
  void ClaimMatchReward(const std::string& matchId, ClaimCallback callback);
  static bool IsClaimed(const std::string& matchId);
  /// Goes on with the claims a stopped run left in progress (at sign-in).
  void ResumeClaims();

  /// Parses an app link and loads its match: callback(summary, challenger) for a match that
  /// loads, callback(none, challenger) for "default-home", callback(none, none) when signed out;
  /// no callback for a link the game ignores (its id is checked before any read).
  void ProcessChallengeLink(const std::string& url,
                            std::function<void(std::shared_ptr<MatchSummary>, std::string)> processCallback);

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

  // ---- joined matches ----
  static constexpr const char* JoinedMatchesKey = "JoinedMatches";
  static constexpr int AvailTimeInMinAfterDeadline = 1440;
  static constexpr const char* ChannelId = "game_channel0";
  /// Match id -> deadline text, in the order remembered.
  std::vector<std::pair<std::string, std::string>> JoinedMatches;
  /// Local notifications; the game's service unless a test sets another.
  notify::NotificationService* notificationsManager = nullptr;

  std::vector<std::string> GetJoinedMatches() const;
  bool IsJoined(const std::string& matchId) const;
  /// Remembers a created or joined match: stored, its top-20 listener on, its finish notification queued.
  void AddMatch(const std::string& matchId, const std::string& deadline);
  /// Forgets it: stored, its listeners off. Nothing for an id not remembered.
  void RemoveMatch(const std::string& matchId);
  /// Reads the stored list, keeping what ended less than 1440 minutes ago; written back only when
  /// something was dropped.
  void LoadJoinedMatches();
  /// One minute after the deadline on the device's clock.
  void ScheduleMatchFinishNotification(const std::string& matchId, const std::string& matchDeadline);
  void ScheduleNotification(const std::string& title, const std::string& body, engine::DateTime deliveryTime,
                            std::optional<int> badgeNumber, bool reschedule, std::string channelId,
                            const std::string& smallIcon, const std::string& largeIcon);
  /// When the delivery time of a finish notification falls: local now + whole seconds to the
  /// deadline (at most 30 days) + 60 s.
  static engine::DateTime FinishNotificationTime(engine::DateTime deadlineUtc);

  /// The coins cover the match's bet and its level is one of the game's; checked right before a
  /// stake is taken.
  static bool CanPayStake(const MatchSummary& summary);
  /// The level after the one "-" of a player challenge's name ("level-12" -> 12); -1 otherwise.
  static int LevelOfMatchName(const std::string& matchName);

  void Init(const CallbackInitFirebaseMessage& message);
  void OnUserLogined(const CallbackLoginMessage& message);
  void OnLogOut(const CallbackLogOut& message);

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 protected:
  std::map<std::string, std::shared_ptr<MatchSummary>> MatchSummaryData;
  std::set<std::string> claimsInFlight_;
  std::set<std::string> createdIds_;
  void FinishClaim(const std::string& id, int reward, bool resumed, ClaimCallback done);
  /// The share of a finished match (why None), else why not and whether it is finished; always answers.
  void RewardOf(const std::string& matchId, std::function<void(ClaimRefusal, bool, int)> answer);
  void TryCreate(std::string matchName, int bet, int durationInMins, int maxPlayers, double score,
                 engine::DateTime start, int attempt, SummaryCallback callback);

  void OnTotalPlayerChanged(const cloud::ValueChangedEventArgs& args);
  void OnTotalBetChanged(const cloud::ValueChangedEventArgs& args);
  void OnTopPlayerAdded(const cloud::ChildChangedEventArgs& args);
  void OnTopPlayerChanged(const cloud::ChildChangedEventArgs& args);
  void OnTopPlayerRemoved(const cloud::ChildChangedEventArgs& args);
  void OnGlobalMatchAdded(const cloud::ChildChangedEventArgs& args);
  void OnGlobalMatchRemoved(const cloud::ChildChangedEventArgs& args);
  /// The cached summary the child's match is, or none.
  MatchSummary* CachedFor(const cloud::DataSnapshot& child);
  void WriteJoinedMatches();
  notify::NotificationService* Notifications();
  cloud::ValueHandler totalPlayerHandler_{this, &MatchManager::OnTotalPlayerChanged};
  cloud::ValueHandler totalBetHandler_{this, &MatchManager::OnTotalBetChanged};
  cloud::ChildHandler topAddedHandler_{this, &MatchManager::OnTopPlayerAdded};
  cloud::ChildHandler topChangedHandler_{this, &MatchManager::OnTopPlayerChanged};
  cloud::ChildHandler topRemovedHandler_{this, &MatchManager::OnTopPlayerRemoved};
  cloud::ChildHandler globalAddedHandler_{this, &MatchManager::OnGlobalMatchAdded};
  cloud::ChildHandler globalRemovedHandler_{this, &MatchManager::OnGlobalMatchRemoved};
  int deliveredListener_ = 0, expiredListener_ = 0;
  bool hooked_ = false;
};
