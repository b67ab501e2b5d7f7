#pragma once
// The match service: the one way the game reads and writes challenge matches and the duel
// opponent pool in the cloud. This holds what the round needs of it so far: dropping the match
// summary listeners when a level scene starts, and the weighted draw of a computer opponent's
// ring for one round.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/cloud/DatabaseReference.h"
#include "platform/cloud/Query.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Object.h"
#include "match/MatchSummary.h"
#include "match/PlayerData.h"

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

  static constexpr const char* ChallengeMatchKey = "ChallengeMatch";
  static constexpr const char* MatchDataKey = "MatchData";

  /// Match id -> summary, for the matches this run has made or read.
  std::map<std::string, MatchSummary> MatchSummaryData;

  /// Makes a challenge match and enters the creator as its first participant; the callback gets
  /// the new summary, or none on any failure (signed out, a failed write).
  void CreateChallengeMatch(const std::string& matchName, int bet, int durationInMins, int maxPlayers, double score,
                            std::function<void(std::shared_ptr<MatchSummary>)> createCallback);
  /// Writes this device's entry of a match; the callback says whether the write went through.
  void CommitChallengeMatchScore(const std::string& matchId, const PlayerData& playerData,
                                 std::function<void(bool)> callback);

  void Awake() override;
  void OnDestroy() override;

 protected:
  void OnTotalPlayerChanged(const cloud::ValueChangedEventArgs& args);
  void OnTotalBetChanged(const cloud::ValueChangedEventArgs& args);
  cloud::ValueHandler totalPlayerHandler_{this, &MatchManager::OnTotalPlayerChanged};
  cloud::ValueHandler totalBetHandler_{this, &MatchManager::OnTotalBetChanged};
};
