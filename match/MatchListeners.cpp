// The match service's live listeners: the counters and best players of cached matches and the
// list of open global challenges, each raising its event for the windows.
#include "app/events/EventDispatcher.h"
#include "match/MatchCountUpdate.h"
#include "match/MatchManager.h"
#include "match/MatchTopPlayersUpdate.h"
#include "match/MatchValues.h"
#include "platform/cloud/Database.h"
#include "platform/engine/Log.h"
#include "social/ProfileCacheManager.h"

namespace {

EventManager& Bus() { return EventDispatcher::GetInstance().GetEventManagerInstance(); }

cloud::DatabaseReference Root() { return cloud::Database::DefaultInstance()->GetReference(""); }

// Logs a reported database error and tells the handler to stop; an event without an error passes
// silently.
bool Failed(const cloud::DatabaseError& error) {
  if (!error) return false;
  engine::Log::Error("match listener: " + error.message);
  return true;
}

void RequestProfile(const std::string& playerId) {
  if (ProfileCacheManager::Instance) ProfileCacheManager::Instance->AddProfileListner(playerId);
}

/// The match a value or an entry belongs to: its parent's key.
std::string ParentKey(const cloud::DataSnapshot& s) { return s.path().Parent().key(); }

}  // namespace

void MatchManager::AddMatchSummaryListner(const std::string& matchId) {
  // The tables below double as guards and as the record of what to take off later. Each counter is
  // checked on its own, so a call that finds one listener on adds just the other.
  if (!SignedIn() || !match::IsMatchId(matchId)) return;
  auto match = Root().Child(ChallengeMatchKey).ChildKey(matchId);
  if (!DRMatchTotalPlayer.count(matchId)) {
    auto ref = match.ChildKey(TotalPlayerKey);
    ref.AddValueListener(totalPlayerHandler_);
    DRMatchTotalPlayer.emplace(matchId, ref);
  }
  if (!DRMatchTotalBet.count(matchId)) {
    auto ref = match.ChildKey(TotalBetKey);
    ref.AddValueListener(totalBetHandler_);
    DRMatchTotalBet.emplace(matchId, ref);
  }
}

void MatchManager::RemoveMatchSummaryListner(const std::string& matchId) {
  if (auto it = DRMatchTotalPlayer.find(matchId); it != DRMatchTotalPlayer.end()) {
    // Removal goes through the same stored reference and handler member the listener was added
    // with, before the entry holding that reference is erased.
    it->second.RemoveValueListener(totalPlayerHandler_);
    DRMatchTotalPlayer.erase(it);
  }
  if (auto it = DRMatchTotalBet.find(matchId); it != DRMatchTotalBet.end()) {
    it->second.RemoveValueListener(totalBetHandler_);
    DRMatchTotalBet.erase(it);
  }
}

void MatchManager::RemoveAllMatchSummaryListner() {
  for (auto& [id, ref] : DRMatchTotalPlayer) ref.RemoveValueListener(totalPlayerHandler_);
  for (auto& [id, ref] : DRMatchTotalBet) ref.RemoveValueListener(totalBetHandler_);
  DRMatchTotalPlayer.clear();
  DRMatchTotalBet.clear();
}

void MatchManager::AddMatchTopPlayerListner(const std::string& matchId) {
  if (!SignedIn() || !match::IsMatchId(matchId) || DRMatchTopPlayers.count(matchId)) return;
  // Ordering by score is ascending, so the last 20 are the highest. When a better score enters a
  // full list, the query reports the entry pushed out as removed and the new one as added.
  cloud::Query top =
      Root().Child(MatchDataKey).ChildKey(matchId).OrderByChild(PlayerScoreKey).LimitToLast(MatchTopPlayersCount);
  top.AddChildAddedListener(topAddedHandler_);
  top.AddChildChangedListener(topChangedHandler_);
  top.AddChildRemovedListener(topRemovedHandler_);
  DRMatchTopPlayers.emplace(matchId, top);
}

void MatchManager::RemoveMatchTopPlayerListner(const std::string& matchId) {
  auto it = DRMatchTopPlayers.find(matchId);
  // A match without a query is left alone, so a second call does nothing.
  if (it == DRMatchTopPlayers.end()) return;
  it->second.RemoveChildAddedListener(topAddedHandler_);
  it->second.RemoveChildChangedListener(topChangedHandler_);
  it->second.RemoveChildRemovedListener(topRemovedHandler_);
  DRMatchTopPlayers.erase(it);
}

// Leaves the global list listener on; OnLogOut takes that one off with its own call.
void MatchManager::RemoveAllListner() {
  RemoveAllMatchSummaryListner();
  for (auto& [id, query] : DRMatchTopPlayers) {
    query.RemoveChildAddedListener(topAddedHandler_);
    query.RemoveChildChangedListener(topChangedHandler_);
    query.RemoveChildRemovedListener(topRemovedHandler_);
  }
  DRMatchTopPlayers.clear();
}

// Works for both kinds of data because each keeps the match id one level up:
// ChallengeMatch/m1/TotalPlayer and MatchData/m1/p1 both give m1. The summary stays owned by the
// cache.
MatchSummary* MatchManager::CachedFor(const cloud::DataSnapshot& child) {
  auto it = MatchSummaryData.find(ParentKey(child));
  return it == MatchSummaryData.end() ? nullptr : it->second.get();
}

void MatchManager::OnTotalPlayerChanged(const cloud::ValueChangedEventArgs& args) {
  if (Failed(args.databaseError)) return;
  MatchSummary* summary = CachedFor(args.snapshot);
  auto count = match::CountValue(args.snapshot.value());
  // A value that does not read as a count leaves the last known one in place, and a match that is
  // not cached is ignored.
  if (!summary || !count) return;
  // The cache is written before the event, so a handler that reads the summary sees the new
  // number.
  summary->TotalPlayer = *count;
  Bus().TriggerEvent("ON_MATCH_TOTAL_PLAYER_UPDATED", MatchTotalPlayerUpdate(summary->MatchId, *count));
}

void MatchManager::OnTotalBetChanged(const cloud::ValueChangedEventArgs& args) {
  if (Failed(args.databaseError)) return;
  MatchSummary* summary = CachedFor(args.snapshot);
  auto count = match::CountValue(args.snapshot.value());
  if (!summary || !count) return;
  summary->TotalBet = *count;
  Bus().TriggerEvent("ON_MATCH_TOTAL_BET_UPDATED", MatchTotalBetUpdate(summary->MatchId, *count));
}

void MatchManager::OnTopPlayerAdded(const cloud::ChildChangedEventArgs& args) {
  if (Failed(args.databaseError) || !args.snapshot.hasChildren()) return;
  MatchSummary* summary = CachedFor(args.snapshot);
  // A new listener first reports the entries that already exist, so players the summary already
  // holds are skipped rather than announced again.
  if (!summary || summary->TopPlayersData.count(args.snapshot.key())) return;
  auto player = PlayerFromSnapshot(args.snapshot);
  if (!player) return;
  summary->TopPlayersData[player->PlayerId] = player;
  RequestProfile(player->PlayerId);
  // The event carries a pointer to the summary's own table, not a copy, so its content follows
  // later changes.
  Bus().TriggerEvent("ON_MATCH_TOP_PLAYERS_UPDATED", MatchTopPlayersUpdate(summary->MatchId, &summary->TopPlayersData));
}

void MatchManager::OnTopPlayerChanged(const cloud::ChildChangedEventArgs& args) {
  if (Failed(args.databaseError) || !args.snapshot.hasChildren()) return;
  MatchSummary* summary = CachedFor(args.snapshot);
  // Only a player already in the table is updated; a newcomer arrives through OnTopPlayerAdded,
  // which also asks for the profile.
  if (!summary || !summary->TopPlayersData.count(args.snapshot.key())) return;
  auto player = PlayerFromSnapshot(args.snapshot);
  if (!player) return;
  summary->TopPlayersData[player->PlayerId] = player;
  Bus().TriggerEvent("ON_MATCH_TOP_PLAYERS_UPDATED", MatchTopPlayersUpdate(summary->MatchId, &summary->TopPlayersData));
}

void MatchManager::OnTopPlayerRemoved(const cloud::ChildChangedEventArgs& args) {
  if (Failed(args.databaseError)) return;
  MatchSummary* summary = CachedFor(args.snapshot);
  // The key alone is needed, so the entry's content is not examined; erase returning 0 means the
  // player was not held and no event is due.
  if (!summary || !summary->TopPlayersData.erase(args.snapshot.key())) return;
  Bus().TriggerEvent("ON_MATCH_TOP_PLAYERS_UPDATED", MatchTopPlayersUpdate(summary->MatchId, &summary->TopPlayersData));
}

std::vector<std::pair<std::string, cloud::Variant>> MatchManager::ToDictionary(const cloud::DataSnapshot& snapshot) {
  std::vector<std::pair<std::string, cloud::Variant>> out;
  for (const cloud::DataSnapshot& child : snapshot.children()) out.emplace_back(child.key(), child.value());
  return out;
}

namespace {
/// Open when its deadline reads and is still ahead; the id must be a match id.
bool IsOpen(const std::string& id, const std::string& deadline) {
  auto at = match::ParseDeadline(deadline);
  // A deadline equal to the present moment already counts as closed.
  return match::IsMatchId(id) && at && *at > engine::Clock::UtcNow();
}
}  // namespace

void MatchManager::GetGlobalChallengeMatchList(std::function<void(std::optional<std::vector<GlobalMatch>>)> callback) {
  // Every exit answers through this wrapper, which allows an empty callback. No list stands for
  // signed out or failed; an empty list stands for a read that found nothing open.
  auto done = [callback](std::optional<std::vector<GlobalMatch>> list) {
    if (callback) callback(std::move(list));
  };
  if (!SignedIn()) return done(std::nullopt);
  engine::Ref<MatchManager> self(this);
  Root().Child(GlobalChallengeMatchListKey).GetValueAsync()->ContinueWith([self, done](const cloud::DataTask& t) {
    // The read can outlive this object; the caller is then still answered, with no list.
    if (!self || !t.isCompletedSuccessfully()) return done(std::nullopt);
    std::vector<GlobalMatch> list;
    for (const cloud::DataSnapshot& child : t.result().children()) {
      GlobalMatch entry(child.key(), child.value().ToString());
      if (IsOpen(entry.MatchId, entry.Deadline)) {
        list.push_back(entry);
        // Filling the cache here also keeps OnGlobalMatchAdded from announcing these entries
        // again.
        self->GlobalMatchListCache.emplace(entry.MatchId, entry);
      } else {
        self->GlobalMatchListCache.erase(entry.MatchId);
      }
    }
    done(std::move(list));
  });
}

void MatchManager::AddGlobalMatchListListner() {
  // The optional is the on/off mark: it is set while the listeners are on, which prevents adding
  // them twice.
  if (DRGlobalMatchList || !SignedIn()) return;
  DRGlobalMatchList = Root().Child(GlobalChallengeMatchListKey);
  DRGlobalMatchList->AddChildAddedListener(globalAddedHandler_);
  DRGlobalMatchList->AddChildRemovedListener(globalRemovedHandler_);
}

void MatchManager::RemoveGlobalMatchListListner() {
  if (!DRGlobalMatchList) return;
  DRGlobalMatchList->RemoveChildAddedListener(globalAddedHandler_);
  DRGlobalMatchList->RemoveChildRemovedListener(globalRemovedHandler_);
  // Cleared last, since the reference is needed above; a later AddGlobalMatchListListner can then
  // start over.
  DRGlobalMatchList.reset();
}

void MatchManager::OnGlobalMatchAdded(const cloud::ChildChangedEventArgs& args) {
  if (Failed(args.databaseError)) return;
  const std::string id = args.snapshot.key();
  if (GlobalMatchListCache.count(id)) return;
  GlobalMatch entry(id, args.snapshot.value().ToString());
  // Children already past their deadline are neither cached nor announced.
  if (!IsOpen(entry.MatchId, entry.Deadline)) return;
  GlobalMatchListCache.emplace(id, entry);
  Bus().TriggerEvent("ON_GLOBAL_MATCH_LIST_UPDATED");
}

void MatchManager::OnGlobalMatchRemoved(const cloud::ChildChangedEventArgs& args) {
  if (Failed(args.databaseError)) return;
  // erase yields 1 only for a cached id, so the removal of an entry that was not held raises no
  // event.
  if (GlobalMatchListCache.erase(args.snapshot.key())) Bus().TriggerEvent("ON_GLOBAL_MATCH_LIST_UPDATED");
}
