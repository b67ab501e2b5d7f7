#include "lobby/LeaderboardManager.h"

#include <algorithm>

#include "platform/cloud/Database.h"
#include "platform/engine/Application.h"
#include "platform/engine/Reflection.h"
#include "social/PersonaLoomManager.h"

ENGINE_REGISTER_COMPONENT(LeaderboardManager, [](auto& t) { t.template Base<engine::Behaviour>(); });

engine::Ref<LeaderboardManager> LeaderboardManager::instance;

void LeaderboardManager::Awake() { instance = this; }

void LeaderboardManager::OnDestroy() {
  if (instance == this) instance.reset();
}

namespace {

// Keeps the larger of the stored whole number and `score`.
std::shared_ptr<cloud::TransactionTask> RaiseTo(const cloud::DatabaseReference& ref, int score) {
  return ref.RunTransaction([score](cloud::MutableData& data) {
    cloud::Variant stored = data.value();
    int64_t value = stored.isNumber() ? std::max<int64_t>(stored.int64Value(), score) : score;
    data.SetValue(value);
    return cloud::TransactionResult::Success(data);
  });
}

}  // namespace

void LeaderboardManager::CommitPlayerScore(const std::string& leaderboardId, int score,
                                           bool commitToCountryLeaderboardToo,
                                           std::function<void(bool)> commitCallback) {
  auto done = [commitCallback](bool ok) {
    if (commitCallback) commitCallback(ok);
  };
  PersonaLoomManager* persona = PersonaLoomManager::Instance();
  if (!persona || !persona->IsUserLogined()) return done(false);
  if (!Database) Database = cloud::Database::DefaultInstance();

  const std::string& deviceId = engine::Application::deviceUniqueIdentifier();
  auto board = Database->GetReference(LeaderboardRootKey).ChildKey(leaderboardId);
  engine::Ref<LeaderboardManager> self(this);
  auto global = RaiseTo(board.ChildKey(GlobalLeaderboardKey).ChildKey(deviceId), score);
  global->ContinueWith([self, board, deviceId, leaderboardId, score, commitToCountryLeaderboardToo,
                        done](const cloud::Task& t) {
    if (!t.isCompletedSuccessfully()) return done(false);
    if (self) {
      auto [it, added] = self->CurrPlayerScore.try_emplace(leaderboardId, deviceId, score);
      if (!added) it->second.Score = std::max(it->second.Score, score);
    }
    if (!commitToCountryLeaderboardToo) return done(true);
    auto country = RaiseTo(board.ChildKey(engine::Application::region()).ChildKey(deviceId), score);
    country->ContinueWith([done](const cloud::Task& c) { done(c.isCompletedSuccessfully()); });
  });
}
