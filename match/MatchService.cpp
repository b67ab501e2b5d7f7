// The match service's cloud operations: summaries, creation, joins, score commits and claims.
#include <algorithm>
#include <cmath>

#include "data/GamePlayData.h"
#include "match/MatchManager.h"
#include "match/MatchValues.h"
#include "platform/cloud/Database.h"
#include "platform/cloud/ServerValue.h"
#include "platform/engine/Application.h"
#include "platform/engine/Format.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "social/PersonaLoomManager.h"
#include "social/ProfileCacheManager.h"

namespace {

const std::string& Device() { return engine::Application::deviceUniqueIdentifier(); }

cloud::DatabaseReference Root() { return cloud::Database::DefaultInstance()->GetReference(""); }

// A missing key, unreadable JSON or JSON that is not an object all come back as an empty map, so
// callers can look up and insert without further tests. The map is a copy: changes count only once
// written back to Prefs.
cloud::Variant::Map StoredMap(const char* key) {
  auto parsed = cloud::Variant::FromJson(engine::Prefs::GetString(key, "{}"));
  return parsed && parsed->isMap() ? parsed->map() : cloud::Variant::Map{};
}

}  // namespace

// Checking the database instance here is what allows Root() to dereference it, so each cloud
// operation calls this before touching Root().
bool MatchManager::SignedIn() {
  PersonaLoomManager* persona = PersonaLoomManager::Instance();
  return persona && persona->IsUserLogined() && cloud::Database::DefaultInstance();
}

// Vets a stored match before anything is built from it: enough children, all six keys present, a
// deadline that parses and four numbers that CountValue accepts. One failed test rejects the whole
// match.
bool MatchManager::IsLegalMatchSummaryData(const cloud::DataSnapshot& snapshot) {
  if (!snapshot.exists() || int(snapshot.childrenCount()) < MinKeysInMatchData) return false;
  for (const char* key : {MatchNameKey, MatchBetKey, DeadlineKey, MaxPlayersKey, TotalPlayerKey, TotalBetKey})
    if (!snapshot.HasChild(key)) return false;
  if (!match::ParseDeadline(snapshot.Child(DeadlineKey).value().ToString())) return false;
  for (const char* key : {MatchBetKey, MaxPlayersKey, TotalPlayerKey, TotalBetKey})
    if (!match::CountValue(snapshot.Child(key).value())) return false;
  return true;
}

std::shared_ptr<MatchSummary> MatchManager::SummaryFromSnapshot(const std::string& matchId,
                                                                const cloud::DataSnapshot& snapshot) {
  if (!match::IsMatchId(matchId) || !IsLegalMatchSummaryData(snapshot)) return nullptr;
  // Dereferences the optional without a test because IsLegalMatchSummaryData has just accepted
  // these same four keys. A further key read through this helper must be added to that check too.
  auto count = [&](const char* key) { return *match::CountValue(snapshot.Child(key).value()); };
  auto summary = std::make_shared<MatchSummary>();
  summary->SetValue(matchId, snapshot.Child(MatchNameKey).value().ToString(), count(MatchBetKey),
                    snapshot.Child(DeadlineKey).value().ToString(), count(MaxPlayersKey), count(TotalPlayerKey),
                    count(TotalBetKey), nullptr, {});
  return summary;
}

// An entry without children gives null, which callers take to mean that the player has not joined.
// An unreadable or negative bet becomes 0 instead of rejecting the player.
std::shared_ptr<PlayerData> MatchManager::PlayerFromSnapshot(const cloud::DataSnapshot& child) {
  if (!child.hasChildren()) return nullptr;
  int bet = match::CountValue(child.Child(PlayerBetKey).value()).value_or(0);
  return std::make_shared<PlayerData>(child.key(), match::ScoreValue(child.Child(PlayerScoreKey).value()),
                                      std::max(bet, 0));
}

// Builds a summary in up to three chained reads: the match itself, its highest scores, then this
// device's entry if it was not among them. A failed read answers null and caches nothing, so a
// later call starts over.
void MatchManager::GetMatchSummaryData(const std::string& matchId, bool addListner, SummaryCallback callback) {
  auto done = [callback](std::shared_ptr<MatchSummary> s) {
    if (callback) callback(std::move(s));
  };
  if (!SignedIn() || !match::IsMatchId(matchId)) return done(nullptr);
  // A cached summary is answered at once, without a cloud read. The same shared object goes to
  // each caller, so a change made through one is seen by the others.
  if (auto it = MatchSummaryData.find(matchId); it != MatchSummaryData.end()) return done(it->second);
  engine::Ref<MatchManager> self(this);
  // Cached (replacing one another request cached meanwhile) with its top-20 listener when asked.
  auto keep = [self, matchId, addListner, done](std::shared_ptr<MatchSummary> summary) {
    self->MatchSummaryData[matchId] = summary;
    if (addListner) self->AddMatchTopPlayerListner(matchId);
    done(std::move(summary));
  };
  auto read = Root().Child(ChallengeMatchKey).ChildKey(matchId).GetValueAsync();
  read->ContinueWith([self, matchId, done, keep](const cloud::DataTask& t) {
    if (!self) return done(nullptr);
    std::shared_ptr<MatchSummary> summary =
        t.isCompletedSuccessfully() ? SummaryFromSnapshot(matchId, t.result()) : nullptr;
    if (!summary) return done(nullptr);
    // With no players counted there are no entries to read, so the summary is kept with an empty
    // ranking and no own entry.
    if (summary->TotalPlayer <= 0) return keep(summary);
    auto entries = Root().Child(MatchDataKey).ChildKey(matchId);
    // Ordering by child is ascending, so the last entries are the highest scores.
    auto top = entries.OrderByChild(PlayerScoreKey).LimitToLast(MatchTopPlayersCount).GetValueAsync();
    top->ContinueWith([self, summary, entries, done, keep](const cloud::DataTask& t) {
      if (!self || !t.isCompletedSuccessfully()) return done(nullptr);
      for (const cloud::DataSnapshot& child : t.result().children())
        if (auto player = PlayerFromSnapshot(child)) {
          summary->TopPlayersData[player->PlayerId] = player;
          if (ProfileCacheManager::Instance) ProfileCacheManager::Instance->AddProfileListner(player->PlayerId);
        }
      if (auto own = summary->TopPlayersData.find(Device()); own != summary->TopPlayersData.end()) {
        // The ranking and CurrPlayerData share one object here, so a later change to the player's
        // own score or bet also shows in the ranking.
        summary->CurrPlayerData = own->second;
        return keep(summary);
      }
      // Reached only when this device is outside the top entries. If it has no entry at all,
      // PlayerFromSnapshot gives null and CurrPlayerData stays empty, which marks the match as not
      // joined.
      auto mine = entries.ChildKey(Device()).GetValueAsync();
      mine->ContinueWith([self, summary, done, keep](const cloud::DataTask& t) {
        if (!self || !t.isCompletedSuccessfully()) return done(nullptr);
        summary->CurrPlayerData = PlayerFromSnapshot(t.result());
        keep(summary);
      });
    });
  });
}

void MatchManager::CreateChallengeMatch(const std::string& matchName, int bet, int durationInMins, int maxPlayers,
                                        double score, SummaryCallback createCallback) {
  if (!SignedIn()) {
    if (createCallback) createCallback(nullptr);
    return;
  }
  TryCreate(matchName, bet, durationInMins, maxPlayers, score,
            engine::Clock::UtcNow().AddMinutes(durationInMins), 0, std::move(createCallback));
}

// The match id is the deadline to the second plus the device id, so two creations on one device
// with the same deadline second collide. Each retry moves the deadline on by one second and counts
// an attempt. Attempts run from 0 to 4: a deadline ending in second 10 is tried as 10, 11, 12, 13
// and 14, then creation fails with null.
void MatchManager::TryCreate(std::string matchName, int bet, int durationInMins, int maxPlayers, double score,
                             engine::DateTime deadline, int attempt, SummaryCallback callback) {
  auto fail = [callback] {
    if (callback) callback(nullptr);
  };
  std::string deadlineText = match::FormatDeadline(deadline);
  std::string matchId = engine::format::Date(deadline, "yyyyMMddHHmmss", engine::format::Culture::Get("en-US")) +
                        "-" + Device();
  if (!match::IsMatchId(matchId)) return fail();
  // An id this run already tried is taken, even while its write is still on the way.
  if (!createdIds_.insert(matchId).second) {
    if (attempt >= 4) return fail();
    return TryCreate(matchName, bet, durationInMins, maxPlayers, score, deadline.AddSeconds(1), attempt + 1,
                     std::move(callback));
  }
  engine::Ref<MatchManager> self(this);
  // Made only where nothing is: a second creation in the same second moves to the next one
  // instead of resetting the first match's pot.
  auto probe = Root().Child(ChallengeMatchKey).ChildKey(matchId).GetValueAsync();
  probe->ContinueWith([=](const cloud::DataTask& t) {
    if (!self) return fail();
    if (!t.isCompletedSuccessfully()) return fail();
    if (t.result().exists()) {
      if (attempt >= 4) return fail();
      // The moved deadline changes both the id and the stored deadline text, so the two keep
      // agreeing. The next call also registers its new id in createdIds_ before it probes.
      return self->TryCreate(matchName, bet, durationInMins, maxPlayers, score, deadline.AddSeconds(1), attempt + 1,
                             callback);
    }
    std::string base = std::string(ChallengeMatchKey) + "/" + matchId + "/";
    std::string entry = std::string(MatchDataKey) + "/" + matchId + "/" + Device() + "/";
    // The match and the creator's own entry go in one update, so a single result covers both. The
    // totals already count the creator: one player, and a pot equal to one bet.
    cloud::Variant::Map write{{base + MatchNameKey, matchName},      {base + MatchBetKey, bet},
                              {base + DeadlineKey, deadlineText},    {base + MaxPlayersKey, maxPlayers},
                              {base + TotalPlayerKey, 1},            {base + TotalBetKey, bet},
                              {entry + PlayerScoreKey, score},       {entry + PlayerBetKey, bet}};
    Root().UpdateChildrenAsync(write)->ContinueWith([=](const cloud::Task& w) {
      if (!self) return fail();
      if (!w.isCompletedSuccessfully()) {
        // Someone made this second's match between the look and the write: try the next second.
        if (attempt < 4)
          return self->TryCreate(matchName, bet, durationInMins, maxPlayers, score, deadline.AddSeconds(1),
                                 attempt + 1, callback);
        engine::Log::Warning("challenge not created: " + w.errorMessage());
        return fail();
      }
      auto creator = std::make_shared<PlayerData>(Device(), score, bet);
      auto summary = std::make_shared<MatchSummary>();
      // The creator serves as both the current player and the only ranked one, sharing one object,
      // so the new match needs no read back from the cloud.
      summary->SetValue(matchId, matchName, bet, deadlineText, maxPlayers, 1, bet, creator, {{Device(), creator}});
      self->MatchSummaryData[matchId] = summary;
      if (callback) callback(summary);
      self->AddMatch(matchId, deadlineText);
    });
  });
}

// Handles a first join and a repeated one. With a bet of 10, a pot of 30 and 3 players, a first
// join gives a pot of 40, 4 players and an own bet of 10. A repeated join from that own bet gives
// a pot of 40, still 3 players and an own bet of 20.
void MatchManager::JoinChallengeMatch(std::shared_ptr<MatchSummary> summary,
                                      std::function<void(bool, std::shared_ptr<PlayerData>)> joinCallback) {
  auto fail = [joinCallback] {
    if (joinCallback) joinCallback(false, nullptr);
  };
  if (!SignedIn() || !summary || !match::IsMatchId(summary->MatchId) || summary->Bet <= 0) return fail();
  auto deadline = match::ParseDeadline(summary->Deadline);
  // A deadline that cannot be parsed refuses the join, just as a passed one does.
  if (!deadline || *deadline <= engine::Clock::UtcNow()) return fail();
  bool rejoin = bool(summary->CurrPlayerData);
  // A negative MaxPlayers means no limit. A player already in the match skips this test, since
  // joining again takes no further place.
  if (!rejoin && summary->MaxPlayers >= 0 && summary->TotalPlayer >= summary->MaxPlayers) return fail();

  std::string base = std::string(ChallengeMatchKey) + "/" + summary->MatchId + "/";
  std::string entry = std::string(MatchDataKey) + "/" + summary->MatchId + "/" + Device();
  // Server increments let joins from several devices add up. Writing a total worked out from the
  // local summary would overwrite bets that arrived since it was read.
  cloud::Variant::Map write{{base + TotalBetKey, cloud::ServerValue::Increment(int64_t(summary->Bet))}};
  if (rejoin) {
    // Only the bet field is touched on a repeated join, so the stored score survives. The other
    // branch writes the whole entry and starts the score at 0.
    write[entry + "/" + PlayerBetKey] = cloud::ServerValue::Increment(int64_t(summary->Bet));
  } else {
    write[entry] = cloud::Variant::FromMap({{PlayerScoreKey, 0.0}, {PlayerBetKey, summary->Bet}});
    write[base + TotalPlayerKey] = cloud::ServerValue::Increment(int64_t(1));
  }
  engine::Ref<MatchManager> self(this);
  Root().UpdateChildrenAsync(write)->ContinueWith([self, summary, rejoin, joinCallback, fail](const cloud::Task& t) {
    if (!self || !t.isCompletedSuccessfully()) {
      if (!t.isCompletedSuccessfully()) engine::Log::Warning("join refused: " + t.errorMessage());
      return fail();
    }
    // The local summary changes only after the cloud accepted the write, so a refused join leaves
    // the totals and the own entry as they were.
    std::shared_ptr<PlayerData> player = summary->CurrPlayerData;
    if (rejoin) {
      player->Bet += summary->Bet;
    } else {
      player = std::make_shared<PlayerData>(Device(), 0.0, summary->Bet);
      summary->CurrPlayerData = player;
      summary->TotalPlayer += 1;
    }
    summary->TotalBet += summary->Bet;
    // This sets the bet instead of adding to it, so nothing is counted twice when the caller's
    // summary is also the cached one.
    self->UpdateLocalUserData(summary->MatchId, player->Score, player->Bet);
    self->AddMatch(summary->MatchId, summary->Deadline);
    if (joinCallback) joinCallback(true, player);
  });
}

void MatchManager::CommitChallengeMatchScore(const std::string& matchId, const PlayerData& playerData,
                                             BoolCallback commitCallback) {
  auto done = [commitCallback](bool ok) {
    if (commitCallback) commitCallback(ok);
  };
  if (!SignedIn() || !match::IsMatchId(matchId)) return done(false);
  // NaN, infinite and negative scores are all committed as 0.
  double score = std::isfinite(playerData.Score) && playerData.Score > 0 ? playerData.Score : 0.0;
  auto ref = Root().Child(MatchDataKey).ChildKey(matchId).ChildKey(Device());
  // A stale local copy must never lower the stored best, nor the stored bet, which only joins
  // raise (by server increments).
  int givenBet = std::max(playerData.Bet, 0);
  // The comparison runs inside the transaction, against the value held there. With 120 stored, a
  // commit of 100 or 120 aborts, while 150 is written.
  auto task = ref.RunTransaction([score, givenBet](cloud::MutableData& data) {
    cloud::Variant stored = data.value();
    bool has = stored.isMap() && stored.map().count(PlayerScoreKey);
    if (has && match::ScoreValue(stored.map().at(PlayerScoreKey)) >= score) return cloud::TransactionResult::Abort();
    int bet = givenBet;
    if (stored.isMap() && stored.map().count(PlayerBetKey))
      bet = match::CountValue(stored.map().at(PlayerBetKey)).value_or(givenBet);
    // SetValue replaces the whole entry, so the bet has to be written back along with the new
    // score or it would be lost. The stored bet wins over the given one when it can be read.
    data.SetValue(cloud::Variant::FromMap({{PlayerScoreKey, score}, {PlayerBetKey, bet}}));
    return cloud::TransactionResult::Success(data);
  });
  engine::Ref<MatchManager> self(this);
  int bet = playerData.Bet;
  task->ContinueWith([self, matchId, score, bet, task, done](const cloud::Task& t) {
    if (!t.isCompletedSuccessfully()) {
      engine::Log::Warning("challenge score not committed to " + matchId + ": " + t.errorMessage());
      return done(false);
    }
    // A transaction that completes without committing leaves the local copy alone, because the
    // stored score was already at least as high.
    if (self && task->committed()) self->UpdateLocalUserData(matchId, score, bet);
    done(true);
  });
}

// Works only on a summary already in the cache. The score can only rise, while the bet is replaced
// by the given value, so callers pass the full bet and not the amount added.
void MatchManager::UpdateLocalUserData(const std::string& matchId, double score, int bet) {
  auto it = MatchSummaryData.find(matchId);
  if (it == MatchSummaryData.end()) return;
  auto& own = it->second->CurrPlayerData;
  if (!own) own = std::make_shared<PlayerData>(Device(), score, bet);
  own->Score = std::max(own->Score, score);
  own->Bet = bet;
}

// A match ends at its deadline or as soon as it is full, whichever comes first. An unreadable
// deadline counts as ended, and a null summary as not ended. With a negative MaxPlayers only the
// deadline matters.
bool MatchManager::IsMatchFinished(const MatchSummary* summary) {
  if (!summary) return false;
  auto deadline = match::ParseDeadline(summary->Deadline);
  if (!deadline || *deadline <= engine::Clock::UtcNow()) return true;
  return summary->MaxPlayers >= 0 && summary->TotalPlayer >= summary->MaxPlayers;
}

// Ranks the loaded top players and pays by how many there are: one takes all, two split 70/30,
// three or more split 60/30/10 among the first three. Fractions are cut off: a pot of 25 with
// three players pays 15, 7 and 2. A player outside the paid places gets 0.
int MatchManager::CalculateMatchReward(const MatchSummary* summary) {
  if (!summary || !summary->CurrPlayerData || summary->TopPlayersData.empty()) return 0;
  std::vector<std::shared_ptr<PlayerData>> ranked;
  for (const auto& [id, p] : summary->TopPlayersData)
    if (p) ranked.push_back(p);
  // Scores are finite by the reader; ties go by id so the order is a strict one.
  std::sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) {
    return a->Score != b->Score ? a->Score > b->Score : a->PlayerId < b->PlayerId;
  });
  static const std::vector<float> kShares[] = {{}, {1.f}, {0.7f, 0.3f}, {0.6f, 0.3f, 0.1f}};
  // The table is indexed by the number of ranked players, capped at 3, so there are never more
  // shares than players and ranked[i] stays in range.
  const std::vector<float>& shares = kShares[std::min<std::size_t>(ranked.size(), 3)];
  for (std::size_t i = 0; i < shares.size(); ++i) {
    if (ranked[i]->PlayerId != summary->CurrPlayerData->PlayerId) continue;
    // A sole player gets the pot as an integer, without the float conversion, which cannot hold
    // every large int exactly.
    if (ranked.size() == 1) return summary->TotalBet;
    return int(std::trunc(float(summary->TotalBet) * shares[i]));
  }
  return 0;
}

bool MatchManager::IsClaimed(const std::string& matchId) { return StoredMap(ClaimedMatchesKey).count(matchId) > 0; }

// Turns RewardOf's answer into callback arguments. A payable match gives false, true and the
// reward. Any other answered case gives true and 0, with the second flag set only for a finished
// match the player never joined.
void MatchManager::GetMatchReward(const std::string& matchId,
                                  std::function<void(bool, bool, int, std::string)> rewardCallback) {
  RewardOf(matchId, [rewardCallback, matchId](ClaimRefusal why, bool finished, int reward) {
    // A running match gets no answer here: the rows wait for the finish.
    if (why == ClaimRefusal::Running || !rewardCallback) return;
    if (why == ClaimRefusal::None) return rewardCallback(false, true, reward, matchId);
    rewardCallback(true, why == ClaimRefusal::NotJoined && finished, 0, matchId);
  });
}

// Works out the reward without paying it. The local tests come first, so a signed-out player or a
// claimed match costs no cloud read.
void MatchManager::RewardOf(const std::string& matchId, std::function<void(ClaimRefusal, bool, int)> answer) {
  if (!SignedIn()) return answer(ClaimRefusal::SignedOut, false, 0);
  if (IsClaimed(matchId)) return answer(ClaimRefusal::Claimed, false, 0);
  GetMatchSummaryData(matchId, false, [answer](std::shared_ptr<MatchSummary> summary) {
    if (!summary) return answer(ClaimRefusal::Unreadable, false, 0);
    bool finished = IsMatchFinished(summary.get());
    // Tested before the running check, so someone who never joined hears NotJoined even while the
    // match is still open; the finished flag tells the two situations apart.
    if (!summary->CurrPlayerData) return answer(ClaimRefusal::NotJoined, finished, 0);
    if (!finished) return answer(ClaimRefusal::Running, false, 0);
    answer(ClaimRefusal::None, true, CalculateMatchReward(summary.get()));
  });
}

// A claim passes the local refusals, gets its reward from RewardOf, is saved as in progress, and
// is then settled by FinishClaim. A claim already saved skips straight to FinishClaim with its
// saved amount.
void MatchManager::ClaimMatchReward(const std::string& matchId, ClaimCallback callback) {
  auto done = [callback](bool paid, int coins, ClaimRefusal why) {
    if (callback) callback(paid, coins, why);
  };
  if (!match::IsMatchId(matchId)) return done(false, 0, ClaimRefusal::BadId);
  if (!SignedIn()) return done(false, 0, ClaimRefusal::SignedOut);
  if (IsClaimed(matchId)) return done(false, 0, ClaimRefusal::Claimed);
  if (claimsInFlight_.count(matchId)) return done(false, 0, ClaimRefusal::InProgress);
  // Marked before any asynchronous step, so a second press during the reads is refused as
  // InProgress. RewardOf's refusal path and FinishClaim's continuation take the id out again.
  claimsInFlight_.insert(matchId);
  engine::Ref<MatchManager> self(this);
  // A claim this install began before it stopped goes on with the share it had worked out.
  cloud::Variant::Map pending = StoredMap(ClaimsInProgressKey);
  if (auto it = pending.find(matchId); it != pending.end())
    return FinishClaim(matchId, match::CountValue(it->second).value_or(0), true, done);
  RewardOf(matchId, [self, done, id = matchId](ClaimRefusal why, bool, int reward) {
    if (!self) return done(false, 0, ClaimRefusal::Unreadable);
    if (why != ClaimRefusal::None) {
      // Every way out of a claim frees its id, so a later press is heard.
      self->claimsInFlight_.erase(id);
      return done(false, 0, why);
    }
    // Written to the disk before the cloud is asked: a run killed once the marker is made finds
    // the claim here and pays it, instead of finding only a marker and paying nothing.
    cloud::Variant::Map pending = StoredMap(ClaimsInProgressKey);
    // Added to a map read afresh in this callback, not to the one read before RewardOf, because
    // other claims may have been saved or finished while it waited.
    pending[id] = reward;
    engine::Prefs::SetString(ClaimsInProgressKey, cloud::Variant(pending).ToJson());
    engine::Prefs::Flush();
    self->FinishClaim(id, reward, false, done);
  });
}

// Settles a claim against the cloud marker. For a reward of 30: no marker means one is written and
// 30 is paid; a marker met by a fresh claim pays nothing and reports Claimed; a marker met by a
// resumed claim pays the 30. The caller must already have put the id in claimsInFlight_ and saved
// the claim as in progress.
void MatchManager::FinishClaim(const std::string& id, int reward, bool resumed, ClaimCallback done) {
  engine::Ref<MatchManager> self(this);
  // One claim per device id, whatever happens to this install: the marker is made only where
  // none is.
  auto marker = Root().Child(MatchClaimsKey).ChildKey(id).ChildKey(Device());
  // Shared between the transaction function and the continuation, which runs after this method has
  // returned. It is set anew on each run of the function, so a rerun leaves the latest finding.
  auto claimedBefore = std::make_shared<bool>(false);
  auto task = marker.RunTransaction([reward, claimedBefore](cloud::MutableData& data) {
    *claimedBefore = !data.value().isNull();
    // The abort keeps the existing marker as it is. The flag, not the task's status, then tells
    // the continuation why nothing was committed.
    if (*claimedBefore) return cloud::TransactionResult::Abort();
    data.SetValue(reward);
    return cloud::TransactionResult::Success(data);
  });
  task->ContinueWith([self, done, id, reward, resumed, task, claimedBefore](const cloud::Task& t) {
    if (!self) return done(false, 0, ClaimRefusal::CloudFailed);
    self->claimsInFlight_.erase(id);
    // A failed write is tried again at the next claim; the claim stays in progress.
    if (!t.isCompletedSuccessfully() && !*claimedBefore) return done(false, 0, ClaimRefusal::CloudFailed);
    // A marker found by a claim begun afresh was made by an earlier install, which was paid; one
    // found by a resumed claim is this claim's own, made before the run stopped.
    bool pay = (t.isCompletedSuccessfully() && task->committed() && !*claimedBefore) || (*claimedBefore && resumed);
    // The coins, the ledger entry, the end of the claim in progress and the joined list change in
    // this frame, so the frame's settings write keeps all of them or none.
    cloud::Variant::Map ledger = StoredMap(ClaimedMatchesKey);
    // An unpaid claim is entered too, with 0, because IsClaimed only looks for the key. Without
    // the entry the match would be offered for claiming again.
    ledger[id] = pay ? reward : 0;
    engine::Prefs::SetString(ClaimedMatchesKey, cloud::Variant(ledger).ToJson());
    cloud::Variant::Map pending = StoredMap(ClaimsInProgressKey);
    pending.erase(id);
    engine::Prefs::SetString(ClaimsInProgressKey, cloud::Variant(pending).ToJson());
    if (pay && reward > 0) GamePlayData::Instance().AddCoinNum(reward);
    self->RemoveMatch(id);
    // A claim that wins nothing still counts as paid, with 0 coins and no refusal; only a marker
    // from before gives Claimed.
    done(pay, pay ? reward : 0, pay ? ClaimRefusal::None : ClaimRefusal::Claimed);
  });
}

// Loops over a copy of the saved claims, so entries erased as claims finish do not disturb it. The
// saved reward is not passed on, since ClaimMatchReward looks it up again. While signed out each
// claim is refused and stays saved for a later call.
void MatchManager::ResumeClaims() {
  for (const auto& [id, reward] : StoredMap(ClaimsInProgressKey)) ClaimMatchReward(id, nullptr);
}
