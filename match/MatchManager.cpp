#include "match/MatchManager.h"

#include <fmt/format.h>

#include "data/GamePlayData.h"
#include "platform/cloud/Database.h"
#include "platform/cloud/DatabaseReference.h"
#include "platform/engine/Application.h"
#include "platform/engine/DateTime.h"
#include "social/PersonaLoomManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Math.h"
#include "platform/engine/Reflection.h"

engine::Ref<MatchManager> MatchManager::Instance;

namespace {
[[maybe_unused]] const bool kReset = engine::Engine::AddResetHook([] { MatchManager::Instance.reset(); });
}

void MatchManager::Awake() { Instance = this; }

void MatchManager::OnDestroy() {
  RemoveAllMatchSummaryListner();
  if (Instance == this) Instance.reset();
}

void MatchManager::RemoveAllMatchSummaryListner() {
  for (auto& [id, ref] : DRMatchTotalPlayer) ref.RemoveValueListener(totalPlayerHandler_);
  for (auto& [id, ref] : DRMatchTotalBet) ref.RemoveValueListener(totalBetHandler_);
  DRMatchTotalPlayer.clear();
  DRMatchTotalBet.clear();
}

void MatchManager::OnTotalPlayerChanged(const cloud::ValueChangedEventArgs&) {}
void MatchManager::OnTotalBetChanged(const cloud::ValueChangedEventArgs&) {}

int MatchManager::RingForDraw(const std::vector<int>& weights, int r) {
  int total = 0;
  for (std::size_t i = 0; i < weights.size(); ++i) {
    total += weights[i];
    if (total >= r) return int(i) + 1;
  }
  return 8;
}

int MatchManager::GetRandomScore() {
  const std::vector<int>& weights = GamePlayData::Instance().currentClassicLevelInfo.AIRoundNumProbability;
  int sum = 0;
  for (int w : weights) sum += w;
  int r = sum > 0 ? engine::Random::Range(0, sum) : 0;
  return RingForDraw(weights, r);
}

namespace {
bool SignedIn() {
  PersonaLoomManager* profile = PersonaLoomManager::Instance();
  return profile && profile->IsUserLogined();
}
}  // namespace

void MatchManager::CreateChallengeMatch(const std::string& matchName, int bet, int durationInMins, int maxPlayers,
                                        double score, std::function<void(std::shared_ptr<MatchSummary>)> createCallback) {
  auto answer = [createCallback](std::shared_ptr<MatchSummary> s) {
    if (createCallback) createCallback(std::move(s));
  };
  auto database = cloud::Database::DefaultInstance();
  if (!SignedIn() || !database) return answer(nullptr);
  const engine::DateTime end = engine::Clock::UtcNow().AddMinutes(durationInMins);
  const std::string deadline = fmt::format("{:04}/{:02}/{:02} {:02}:{:02}:{:02}", end.Year(), end.Month(), end.Day(),
                                           end.Hour(), end.Minute(), end.Second());
  const std::string device = engine::Application::deviceUniqueIdentifier();
  const std::string id = fmt::format("{:04}{:02}{:02}{:02}{:02}{:02}-{}", end.Year(), end.Month(), end.Day(), end.Hour(),
                                     end.Minute(), end.Second(), device);
  cloud::Variant::Map record{{"MatchName", matchName},           {"MatchBet", int64_t(bet)},
                             {"Deadline", deadline},             {"MaxPlayers", int64_t(maxPlayers)},
                             {"TotalPlayer", int64_t(1)},        {"TotalBet", int64_t(bet)}};
  engine::Ref<MatchManager> self(this);
  database->GetReference(ChallengeMatchKey).ChildKey(id).UpdateChildrenAsync(record)->ContinueWith(
      [self, id, matchName, bet, deadline, maxPlayers, score, device, answer](const cloud::Task& t) {
        if (!t.isCompletedSuccessfully() || !self) return answer(nullptr);
        PlayerData entry(device, score, bet);
        self->CommitChallengeMatchScore(id, entry, [self, id, matchName, bet, deadline, maxPlayers, entry, answer](bool ok) {
          if (!ok || !self) return answer(nullptr);
          auto mine = std::make_shared<PlayerData>(entry);
          MatchSummary summary;
          summary.SetValue(id, matchName, bet, deadline, maxPlayers, 1, bet, mine, {{mine->PlayerId, mine}});
          self->MatchSummaryData[id] = summary;
          answer(std::make_shared<MatchSummary>(summary));
        });
      });
}

void MatchManager::CommitChallengeMatchScore(const std::string& matchId, const PlayerData& playerData,
                                             std::function<void(bool)> callback) {
  auto answer = [callback](bool ok) {
    if (callback) callback(ok);
  };
  auto database = cloud::Database::DefaultInstance();
  if (!SignedIn() || !database) return answer(false);
  cloud::Variant::Map entry{{"Score", playerData.Score}, {"Bet", int64_t(playerData.Bet)}};
  database->GetReference(MatchDataKey)
      .ChildKey(matchId)
      .ChildKey(playerData.PlayerId)
      .UpdateChildrenAsync(entry)
      ->ContinueWith([answer](const cloud::Task& t) { answer(t.isCompletedSuccessfully()); });
}

ENGINE_REGISTER_COMPONENT(MatchManager, [](auto& t) { t.template Base<engine::Behaviour>(); });
