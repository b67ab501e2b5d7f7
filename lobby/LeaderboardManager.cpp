/*
 * Keeps a local copy of the cloud boards and of this player's own scores. Start waits until the
 * cloud is ready; Init then reads the own scores once signed in and arranges for the listeners to
 * go at sign-out. GetLeaderboard answers from the cache when it holds the whole page; otherwise it
 * reads lower scores, merges them and renews the live query over the wider range. The child
 * handlers edit the same cache and raise the update event. Cache and live queries share one key,
 * built by LeaderboardKey.
 */
#include "lobby/LeaderboardManager.h"

#include <algorithm>
#include <limits>

#include "app/events/EventDispatcher.h"
#include "platform/cloud/ChildChangedEventArgs.h"
#include "platform/cloud/DataSnapshot.h"
#include "platform/cloud/Database.h"
#include "platform/cloud/Path.h"
#include "platform/cloud/Task.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/Reflection.h"
#include "social/PersonaLoomManager.h"
#include "social/ProfileCacheManager.h"

ENGINE_REGISTER_COMPONENT(LeaderboardManager, [](auto& t) { t.template Base<engine::Behaviour>(); });

engine::Ref<LeaderboardManager> LeaderboardManager::instance;

const std::vector<std::string> LeaderboardManager::LeaderboardList = {TOTAL_LEVEL_LEADERBOARD};

void LeaderboardManager::Awake() { instance = this; }

void LeaderboardManager::Start() {
  PersonaLoomManager* m = PersonaLoomManager::Instance();
  if (!m) return;
  if (m->IsFirebaseInited()) return Init();
  engine::Ref<LeaderboardManager> self(this);
  // The cloud is not ready yet, so Init is left to the init action; the Ref is tested because the
  // manager may be destroyed by then.
  m->AddOnInitAction([self](const CallbackInitFirebaseMessage&) {
    if (self) self->Init();
  });
}

void LeaderboardManager::Init() {
  PersonaLoomManager* m = PersonaLoomManager::Instance();
  if (!m) return;
  if (m->IsFirebaseInited()) Database = cloud::Database::DefaultInstance();
  engine::Ref<LeaderboardManager> self(this);
  // One handler serves both cases: it is called directly when the user is already signed in, and
  // registered for the login otherwise. The null callback means the scores are fetched just to
  // fill CurrPlayerScore.
  auto onLogin = [self](const CallbackLoginMessage& msg) {
    if (!self || !msg.IsSuccess) return;
    for (const std::string& id : LeaderboardList) self->GetCurrPlayerScore(id, nullptr);
  };
  if (m->IsUserLogined())
    onLogin(CallbackLoginMessage{true});
  else
    m->AddOnLoginAction(onLogin);
  m->AddOnLogOutAction([self](const CallbackLogOut& msg) {
    if (self && msg.IsSuccess) self->RemoveAllLeaderboardListner();
  });
}

void LeaderboardManager::OnDestroy() {
  RemoveAllLeaderboardListner();
  // A newer manager may have taken over the static reference in its Awake; destroying the older
  // one must then leave it in place.
  if (instance == this) instance.reset();
}

namespace {

// Keeps the larger of the stored whole number and `score`.
std::shared_ptr<cloud::TransactionTask> RaiseTo(const cloud::DatabaseReference& ref, int score) {
  // The cloud may run this function again when another write gets in first, so it works from the
  // data it is handed and has no side effects. With 12 stored, a score of 9 leaves 12 and a score
  // of 15 writes 15; a missing or non-numeric value is replaced by the score.
  return ref.RunTransaction([score](cloud::MutableData& data) {
    cloud::Variant stored = data.value();
    int64_t value = stored.isNumber() ? std::max<int64_t>(stored.int64Value(), score) : score;
    data.SetValue(value);
    return cloud::TransactionResult::Success(data);
  });
}

}  // namespace

// Writes in sequence: the global board first, the country board only after that succeeded. If the
// country write fails, the callback hears false although the global value and the cached own score
// have already been raised.
void LeaderboardManager::CommitPlayerScore(const std::string& leaderboardId, int score,
                                           bool commitToCountryLeaderboardToo,
                                           std::function<void(bool)> commitCallback) {
  auto done = [commitCallback](bool ok) {
    if (commitCallback) commitCallback(ok);
  };
  PersonaLoomManager* persona = PersonaLoomManager::Instance();
  if (!persona || !persona->IsUserLogined()) return done(false);
  if (!Database) Database = cloud::Database::DefaultInstance();

  // The device id is the player's key on the boards, and GetCurrPlayerScore reads back under the
  // same one.
  const std::string& deviceId = engine::Application::deviceUniqueIdentifier();
  auto board = Database->GetReference(LeaderboardRootKey).ChildKey(leaderboardId);
  engine::Ref<LeaderboardManager> self(this);
  auto global = RaiseTo(board.ChildKey(GlobalLeaderboardKey).ChildKey(deviceId), score);
  global->ContinueWith([self, board, deviceId, leaderboardId, score, commitToCountryLeaderboardToo,
                        done](const cloud::Task& t) {
    if (!t.isCompletedSuccessfully()) return done(false);
    // Only the local cache needs the manager; the country write below uses captured values and
    // goes ahead even if the manager is gone.
    if (self) {
      // try_emplace leaves an existing entry untouched, hence the separate maximum: with 40
      // cached, a commit of 35 keeps 40.
      auto [it, added] = self->CurrPlayerScore.try_emplace(leaderboardId, deviceId, score);
      if (!added) it->second.Score = std::max(it->second.Score, score);
    }
    if (!commitToCountryLeaderboardToo) return done(true);
    auto country = RaiseTo(board.ChildKey(engine::Application::region()).ChildKey(deviceId), score);
    country->ContinueWith([done](const cloud::Task& c) { done(c.isCompletedSuccessfully()); });
  });
}

namespace {
bool SignedIn() {
  PersonaLoomManager* persona = PersonaLoomManager::Instance();
  return persona && persona->IsUserLogined();
}
void RaiseUpdated() { EventDispatcher::GetInstance().GetEventManagerInstance().TriggerEvent("ON_LEADERBOARD_UPDATED"); }
void FetchProfile(const std::string& playerId) {
  if (ProfileCacheManager::Instance) ProfileCacheManager::Instance->AddProfileListner(playerId);
}
}  // namespace

// For "total_level" the global key is "total_levelGLOBAL". Board picks its last path part by the
// same choice, and the two must stay in step, or one board's players would be cached under
// another's key.
std::string LeaderboardManager::LeaderboardKey(const std::string& leaderboardId, bool countryLeaderboard) {
  return leaderboardId + (countryLeaderboard ? engine::Application::region() : std::string(GlobalLeaderboardKey));
}

cloud::DatabaseReference LeaderboardManager::Board(const std::string& leaderboardId, bool countryLeaderboard) {
  if (!Database) Database = cloud::Database::DefaultInstance();
  return Database->GetReference(LeaderboardRootKey)
      .ChildKey(leaderboardId)
      .ChildKey(countryLeaderboard ? engine::Application::region() : std::string(GlobalLeaderboardKey));
}

// Accepts whole numbers stored either as integers or as doubles: 12 and 12.0 both give 12, while
// 12.5, the integer 3000000000 and text give none.
std::optional<int> LeaderboardManager::ScoreOf(const cloud::DataSnapshot& snapshot) {
  cloud::Variant v = snapshot.value();
  if (v.isInt64()) {
    int64_t n = v.int64Value();
    if (n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max()) return int(n);
  } else if (v.isNumber()) {
    double d = v.doubleValue();
    if (d == double(int64_t(d)) && d >= std::numeric_limits<int>::min() && d <= std::numeric_limits<int>::max())
      return int(d);
  }
  return std::nullopt;
}

// Refuses entries one by one, so a bad entry costs its own place and not the whole page. The key
// is checked first because it goes into the log text and later into the profile request.
std::optional<PlayerScore> LeaderboardManager::EntryOf(const cloud::DataSnapshot& child) {
  const std::string key = child.key();
  if (!cloud::IsValidKey(key)) {
    engine::Log::Warning("Leaderboard entry with an invalid player key skipped");
    return std::nullopt;
  }
  std::optional<int> score = ScoreOf(child);
  if (!score) {
    engine::Log::Warning("Leaderboard entry of " + key + " skipped: not a whole 32-bit score");
    return std::nullopt;
  }
  return PlayerScore(key, *score);
}

// The pointer leads into the vector, so it must not be used after a player has been added or
// removed.
PlayerScore* LeaderboardManager::CachedBoard::Find(const std::string& playerId) {
  for (PlayerScore& p : players)
    if (p.PlayerId == playerId) return &p;
  return nullptr;
}

// The sum is made in 64 bits so that a large start plus count cannot overflow. Start 20 with count
// 20 needs 40 cached players; with 35 the answer is no and GetLeaderboard goes to the cloud.
bool LeaderboardManager::HasCachedAllRequestData(const std::string& key, int startIndex, int maxCount) const {
  auto it = LeaderboardCache.find(key);
  return it != LeaderboardCache.end() && int64_t(it->second.players.size()) >= int64_t(startIndex) + maxCount;
}

bool LeaderboardManager::HasCachedSomeData(const std::string& key, int startIndex, int) const {
  auto it = LeaderboardCache.find(key);
  return it != LeaderboardCache.end() && startIndex >= 0 && std::size_t(startIndex) < it->second.players.size();
}

std::vector<PlayerScore> LeaderboardManager::GetCachedLeaderboard(const std::string& key, int startIndex,
                                                                  int maxCount) const {
  // This check also guards the lines below: at() would throw for an unknown key, and a start
  // outside the list would give an invalid iterator.
  if (!HasCachedSomeData(key, startIndex, maxCount) || maxCount <= 0) return {};
  // Sorts a copy, since the cache itself stays in the order the players arrived and ties are
  // settled by that order.
  std::vector<PlayerScore> sorted = LeaderboardCache.at(key).players;
  std::stable_sort(sorted.begin(), sorted.end(), [](const PlayerScore& a, const PlayerScore& b) { return a.Score > b.Score; });
  auto first = sorted.begin() + startIndex;
  // The remaining length is compared before the iterator is moved, so it never passes the end: 25
  // players, start 20 and count 20 give the last 5.
  auto last = sorted.end() - first > maxCount ? first + maxCount : sorted.end();
  return {first, last};
}

int LeaderboardManager::GetCachedLastScoreOfLeaderboard(const std::string& key) const {
  int lowest = std::numeric_limits<int>::max();
  auto it = LeaderboardCache.find(key);
  if (it == LeaderboardCache.end()) return lowest;
  for (const PlayerScore& p : it->second.players) lowest = std::min(lowest, p.Score);
  return lowest;
}

void LeaderboardManager::GetLeaderboard(const std::string& leaderboardId, bool countryLeaderboard, int startIndex,
                                        int maxCount, PageCallback getCallback) {
  auto done = [getCallback](const std::vector<PlayerScore>* page) {
    if (getCallback) getCallback(page);
  };
  if (!SignedIn()) return done(nullptr);
  const std::string key = LeaderboardKey(leaderboardId, countryLeaderboard);
  // On this path the callback runs before GetLeaderboard returns. Adding the listener does nothing
  // if the board is already being listened to.
  if (HasCachedAllRequestData(key, startIndex, maxCount)) {
    AddLeaderboardListner(leaderboardId, countryLeaderboard);
    auto page = GetCachedLeaderboard(key, startIndex, maxCount);
    return done(&page);
  }
  // The callback below fills a board only if it has an entry, so an empty one is made before the
  // read starts.
  LeaderboardCache.try_emplace(key);
  const int last = GetCachedLastScoreOfLeaderboard(key);
  // An empty cache yields the largest int, which is used unchanged as the upper bound. Otherwise
  // the read ends one below the lowest cached score: 50 gives 49. The 64-bit type keeps the
  // subtraction from wrapping at the smallest int.
  const int64_t endAt = last == std::numeric_limits<int>::max() ? last : int64_t(last) - 1;
  // Ordering by value is ascending, so the last maxCount entries are the highest ones under the
  // bound. The max keeps a negative count from turning into a huge unsigned limit.
  auto task = Board(leaderboardId, countryLeaderboard)
                  .OrderByValue()
                  .EndAt(cloud::Variant(static_cast<long long>(endAt)))
                  .LimitToLast(std::size_t(std::max(maxCount, 0)))
                  .GetValueAsync();
  engine::Ref<LeaderboardManager> self(this);
  task->ContinueWith([self, key, leaderboardId, countryLeaderboard, startIndex, maxCount, done](const cloud::DataTask& t) {
    if (!self) return;
    if (!t.isCompletedSuccessfully()) return done(nullptr);
    auto board = self->LeaderboardCache.find(key);
    if (board != self->LeaderboardCache.end()) {
      for (const cloud::DataSnapshot& child : t.result().children()) {
        std::optional<PlayerScore> entry = EntryOf(child);
        if (!entry) continue;
        // A live listener may have cached this player while the read was on its way. The score is
        // then overwritten in place, which keeps each player in the list once and asks for the
        // profile only on first sight.
        if (PlayerScore* known = board->second.Find(entry->PlayerId)) {
          known->Score = entry->Score;
        } else {
          board->second.players.push_back(*entry);
          FetchProfile(entry->PlayerId);
        }
      }
    }
    // The old listener must go first, because AddLeaderboardListner returns early for a key it
    // already has. Both steps follow the merge, as the new query starts at the lowest cached
    // score: once a page has taken that from 50 down to 30, changes from 30 upward are heard.
    self->RemoveLeaderboardListner(key);
    self->AddLeaderboardListner(leaderboardId, countryLeaderboard);
    // The page is cut from the cache and not from the answer, which comes lowest first and holds
    // only the newly read part. The callback gets a pointer to this local list and must copy what
    // it wants to keep.
    auto page = self->GetCachedLeaderboard(key, startIndex, maxCount);
    done(&page);
  });
}

void LeaderboardManager::GetCurrPlayerScore(const std::string& leaderboardId,
                                            std::function<void(const PlayerScore*)> getCallback) {
  auto done = [getCallback](const PlayerScore* s) {
    if (getCallback) getCallback(s);
  };
  if (!SignedIn()) return done(nullptr);
  // A cached score is handed over at once, as a pointer into the map. A failed read or a missing
  // value caches nothing, so the next call asks the cloud again.
  if (auto it = CurrPlayerScore.find(leaderboardId); it != CurrPlayerScore.end()) return done(&it->second);
  if (!Database) Database = cloud::Database::DefaultInstance();
  const std::string& deviceId = engine::Application::deviceUniqueIdentifier();
  auto task = Database->GetReference(LeaderboardRootKey)
                  .ChildKey(leaderboardId)
                  .ChildKey(GlobalLeaderboardKey)
                  .ChildKey(deviceId)
                  .GetValueAsync();
  engine::Ref<LeaderboardManager> self(this);
  task->ContinueWith([self, leaderboardId, deviceId, done](const cloud::DataTask& t) {
    if (!self || !t.isCompletedSuccessfully() || !t.result().exists()) return done(nullptr);
    std::optional<int> score = ScoreOf(t.result());
    if (!score) {
      engine::Log::Warning("Own leaderboard value skipped: not a whole 32-bit score");
      return done(nullptr);
    }
    auto [it, added] = self->CurrPlayerScore.insert_or_assign(leaderboardId, PlayerScore(deviceId, *score));
    done(&it->second);
  });
}

void LeaderboardManager::AddLeaderboardListner(const std::string& leaderboardId, bool countryLeaderboard) {
  const std::string key = LeaderboardKey(leaderboardId, countryLeaderboard);
  if (LeaderboardQueries.count(key)) return;
  engine::Ref<LeaderboardManager> self(this);
  // Wraps a member function as a cloud handler: it adds the board key, which the handlers need to
  // find their cache entry, and stops cloud errors before they reach it.
  auto handler = [self, key](void (LeaderboardManager::*fn)(const std::string&, const cloud::ChildChangedEventArgs&)) {
    return cloud::ChildHandler([self, key, fn](const cloud::ChildChangedEventArgs& e) {
      if (!self) return;
      if (e.databaseError) {
        engine::Log::Error("Leaderboard listener: " + e.databaseError.message);
        return;
      }
      ((*self).*fn)(key, e);
    });
  };
  // The handlers are stored beside the query because RemoveLeaderboardListner has to pass the same
  // ones back to unregister them.
  LiveQuery live{Board(leaderboardId, countryLeaderboard)
                     .OrderByValue()
                     .StartAt(cloud::Variant(GetCachedLastScoreOfLeaderboard(key))),
                 handler(&LeaderboardManager::OnChildAdded), handler(&LeaderboardManager::OnChildChanged),
                 handler(&LeaderboardManager::OnChildRemoved)};
  live.query.AddChildAddedListener(live.added);
  live.query.AddChildChangedListener(live.changed);
  live.query.AddChildRemovedListener(live.removed);
  LeaderboardQueries.emplace(key, std::move(live));
}

void LeaderboardManager::RemoveLeaderboardListner(const std::string& leaderboardKey) {
  auto it = LeaderboardQueries.find(leaderboardKey);
  if (it == LeaderboardQueries.end()) return;
  it->second.query.RemoveChildAddedListener(it->second.added);
  it->second.query.RemoveChildChangedListener(it->second.changed);
  it->second.query.RemoveChildRemovedListener(it->second.removed);
  // The erase comes last: RemoveAllLeaderboardListner passes the key stored in this very entry, so
  // leaderboardKey must not be read afterwards.
  LeaderboardQueries.erase(it);
}

// Takes the first entry anew each round, since every removal erases the entry it was given.
void LeaderboardManager::RemoveAllLeaderboardListner() {
  while (!LeaderboardQueries.empty()) RemoveLeaderboardListner(LeaderboardQueries.begin()->first);
}

// A new query first reports the children that already exist, so players in the cache are passed
// over here. Without that check, each renewal of the listener would list them twice.
void LeaderboardManager::OnChildAdded(const std::string& key, const cloud::ChildChangedEventArgs& e) {
  if (!e.snapshot.exists()) return;
  auto board = LeaderboardCache.find(key);
  if (board == LeaderboardCache.end() || board->second.Find(e.snapshot.key())) return;
  std::optional<PlayerScore> entry = EntryOf(e.snapshot);
  if (!entry) return;
  FetchProfile(entry->PlayerId);
  board->second.players.push_back(*entry);
  RaiseUpdated();
}

// Updates only players already cached. An unusable new value leaves the old score standing and
// raises no event.
void LeaderboardManager::OnChildChanged(const std::string& key, const cloud::ChildChangedEventArgs& e) {
  if (!e.snapshot.exists()) return;
  auto board = LeaderboardCache.find(key);
  if (board == LeaderboardCache.end()) return;
  PlayerScore* known = board->second.Find(e.snapshot.key());
  if (!known) return;
  std::optional<int> score = ScoreOf(e.snapshot);
  if (!score) {
    engine::Log::Warning("Leaderboard change of " + known->PlayerId + " skipped: not a whole 32-bit score");
    return;
  }
  known->Score = *score;
  RaiseUpdated();
}

// A removal is also reported when a score falls out of the query's range, not just when the node
// is deleted; in both cases the player leaves the cache. The value is not looked at, only the key.
void LeaderboardManager::OnChildRemoved(const std::string& key, const cloud::ChildChangedEventArgs& e) {
  auto board = LeaderboardCache.find(key);
  if (board == LeaderboardCache.end()) return;
  auto& players = board->second.players;
  auto it = std::find_if(players.begin(), players.end(), [&](const PlayerScore& p) { return p.PlayerId == e.snapshot.key(); });
  if (it == players.end()) return;
  players.erase(it);
  RaiseUpdated();
}
