// The duel opponent pool: recorded players read oldest first, made-up ones, and the rolling
// stock kept by removing a played record and adding the player's own.
#include <nlohmann/json.hpp>

#include "data/GamePlayData.h"
#include "match/MatchManager.h"
#include "match/MatchValues.h"
#include "platform/cloud/Database.h"
#include "platform/engine/Application.h"
#include "platform/engine/Format.h"
#include "platform/engine/Log.h"
#include "platform/engine/Math.h"

namespace {

// Dereferences the default database without a test, so callers must pass SignedIn() first, which
// also checks that the instance exists.
cloud::DatabaseReference Pool(const GlobalMatchConfig& config) {
  return cloud::Database::DefaultInstance()->GetReference("").ChildKey(config.CacheDataId);
}

}  // namespace

// The result points into GlobalMatchConfigList, so it holds only while that list is unchanged.
// With duplicate names the first entry wins, and an unknown name gives null.
const GlobalMatchConfig* MatchManager::GetGlobalMatchConfig(const std::string& globalMatchId) const {
  for (const GlobalMatchConfig& c : GlobalMatchConfigList)
    if (c.MatchName == globalMatchId) return &c;
  return nullptr;
}

// The fixed-width UTC stamp comes first, so keys sorted as text are also sorted by time, which is
// what lets a reader take the oldest record first. Changing the field order or the width would
// break that.
std::string MatchManager::PoolKey(engine::DateTime utc, const std::string& device) {
  return engine::format::Date(utc, "yyyyMMddHHmmss", engine::format::Culture::Get("en-US")) + "_" + device;
}

std::string MatchManager::PoolRecordJson(const RoundBasePlayerData& data) {
  nlohmann::ordered_json j;
  j["DisplayName"] = data.DisplayName;
  j["AvatarUrl"] = data.AvatarUrl;
  j["Score"] = data.Score;
  j["Bet"] = data.Bet;
  // The replace handler substitutes bytes that are not valid UTF-8, for instance in a display
  // name; with the strict default, dump would throw.
  return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::shared_ptr<RoundBasePlayerData> MatchManager::MakeUpRoundBasePlayer(const GlobalMatchConfig& config, int rounds) {
  GamePlayData& data = GamePlayData::Instance();
  auto player = std::make_shared<RoundBasePlayerData>();
  player->DisplayName = "Player" + std::to_string(engine::Random::Range(1000, 9999));
  int avatars = data.GetAvatarCount();
  player->AvatarUrl = avatars > 0 ? data.GetAvatarUrl(engine::Random::Range(1, avatars + 1)) : std::string();
  for (int i = 0; i < rounds; ++i) player->Score.push_back(GetRandomScore());
  player->Bet = config.Bet;
  return player;
}

// Answers with the first usable record of another device, or with a made-up player when there is
// none or the read fails. The last callback argument tells whether the player's own record should
// be added to the pool.
void MatchManager::StartRandomAsyncRoundBaseMatch(const std::string& globalMatchId, int rounds,
                                                  OpponentCallback callback) {
  auto answer = [callback](std::string key, std::shared_ptr<RoundBasePlayerData> data, bool commit) {
    if (callback) callback(std::move(key), std::move(data), commit);
  };
  const GlobalMatchConfig* found = GetGlobalMatchConfig(globalMatchId);
  if (!found || !SignedIn()) return answer({}, nullptr, false);
  // Copied because the cloud answer arrives later, when the pointer into the config list may no
  // longer hold.
  GlobalMatchConfig config = *found;
  engine::Ref<MatchManager> self(this);
  Pool(config).GetValueAsync()->ContinueWith([self, config, rounds, answer](const cloud::DataTask& t) {
    if (!t.isCompletedSuccessfully()) {
      engine::Log::Warning("opponent pool " + config.CacheDataId + " not read: " + t.errorMessage());
      return answer({}, MakeUpRoundBasePlayer(config, rounds), false);
    }
    const std::string& device = engine::Application::deviceUniqueIdentifier();
    std::size_t entries = 0;
    for (const cloud::DataSnapshot& child : t.result().children()) {
      ++entries;
      const std::string& key = child.key();
      std::size_t cut = key.find('_');
      // The stamp has no underscore, so the first one ends it and the rest is the device id, even
      // if that contains underscores. Malformed keys and this device's own records are skipped.
      if (cut == std::string::npos || key.compare(cut + 1, std::string::npos, device) == 0) continue;
      // Another player's record drives the computer: held to the duel's rounds and sane values.
      auto record = match::ReadPoolRecord(child.value(), rounds);
      if (!record) continue;
      return answer(key, std::make_shared<RoundBasePlayerData>(std::move(*record)), true);
    }
    // Every child was counted, including skipped ones. With MaxCacheCount 50, 49 entries still ask
    // for a new record and 50 do not. A real opponent asks for one at any size, since its own
    // record is removed in exchange.
    answer({}, MakeUpRoundBasePlayer(config, rounds), int64_t(entries) < config.MaxCacheCount);
  });
}

void MatchManager::CommitRandomAsyncRoundBaseMatchScore(const std::string& globalMatchId,
                                                        const std::string& removeDataId,
                                                        std::shared_ptr<RoundBasePlayerData> playerData,
                                                        BoolCallback commitCallback) {
  const GlobalMatchConfig* found = GetGlobalMatchConfig(globalMatchId);
  if (!found || !SignedIn()) {
    if (commitCallback) commitCallback(false);
    return;
  }
  cloud::DatabaseReference pool = Pool(*found);
  // An empty id means the opponent was made up and there is nothing to remove.
  if (!removeDataId.empty()) pool.ChildKey(removeDataId).RemoveValueAsync();
  if (!playerData) return;
  std::string key = PoolKey(engine::Clock::UtcNow(), engine::Application::deviceUniqueIdentifier());
  std::string pool_id = found->CacheDataId;
  pool.ChildKey(key).SetValueAsync(PoolRecordJson(*playerData))->ContinueWith([commitCallback, pool_id](const cloud::Task& t) {
    if (!t.isCompletedSuccessfully()) engine::Log::Warning("duel not recorded in " + pool_id + ": " + t.errorMessage());
    if (commitCallback) commitCallback(t.isCompletedSuccessfully());
  });
}
