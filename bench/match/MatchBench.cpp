// The match service and matchmaking, headless. Budgets: the summary of a match of 10,000 entries
// (record, best 20, own entry) loaded into the cache 1 ms from the embedded store and 3 ms over
// loopback from the local cloud server; a matchmaking window frame while it searches (the lobby
// under it, the avatars rolling) 0.05 ms. Each reports its wall time (ms, ratio) beside its budget.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "app/windows/UIMainController.h"
#include "data/GamePlayData.h"
#include "match/AutoMatch.h"
#include "match/MatchManager.h"
#include "platform/cloud/Database.h"
#include "platform/cloud/ServerConnection.h"
#include "platform/engine/Application.h"
#include "platform/engine/DateTime.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Harness.h"
#include "platform/engine/Input.h"
#include "platform/engine/Objects.h"
#include "platform/engine/SceneManager.h"
#include "social/PersonaLoomManager.h"
#include "social/PersonaLoomSolution.h"
#include "social/ProfileCacheManager.h"
#include "tests/devices/LocalCloud.h"

namespace {

using Clock = std::chrono::steady_clock;
double Ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

void Report(benchmark::State& state, double ms, double budget) {
  state.counters["ms"] = ms;
  state.counters["budget_ms"] = budget;
  state.counters["ratio"] = ms / budget;
}

/// The service with a way to forget its cache, so every load reads the cloud again.
class BenchMatchManager : public MatchManager {
 public:
  void Forget() { MatchSummaryData.clear(); }
};

/// A signed-in device with the match service and a match of 10,000 entries in its cloud.
struct Device {
  engine::testing::Harness harness;
  BenchMatchManager* service = nullptr;
  PersonaLoomManager* module = nullptr;
  const std::string id = "20990101000000-bench";

  explicit Device(const devtest::LocalCloud* server = nullptr) {
    devtest::UseServer(server ? server->url() : "", server ? server->folder() + "/token.json" : "");
    auto* services = engine::GameObject::Create("Services");
    engine::DontDestroyOnLoad(services);
    module = services->AddComponent<PersonaLoomManager>();
    services->AddComponent<ProfileCacheManager>();
    service = services->AddComponent<BenchMatchManager>();
    devtest::StepUntil(harness, [&] { return module->IsInitReported(); }, 10);
    module->PROFILE_SOLUTION()->CheckLogin();
    devtest::StepUntil(harness, [&] { return module->IsUserLogined(); }, 10);
    Seed();
  }
  ~Device() { cloud::ServerConnection::SetDefault(nullptr); }

  void Seed() {
    const std::string me = engine::Application::deviceUniqueIdentifier();
    std::string entries = "{";
    for (int i = 0; i < 10000; ++i) {
      char key[40];
      std::snprintf(key, sizeof key, "%032d", i);
      std::string who = i == 5000 ? me : std::string(key);
      entries += (i ? ",\"" : "\"") + who + "\":{\"Score\":" + std::to_string(10 + (i * 7919) % 9000) + ".25,\"Bet\":500}";
    }
    entries += "}";
    auto db = cloud::Database::DefaultInstance();
    auto a = db->GetReference("ChallengeMatch/" + id)
                 .SetRawJsonValueAsync(R"({"MatchName":"level-7","MatchBet":500,"Deadline":"2099/01/01 00:00:00",)"
                                       R"("MaxPlayers":-1,"TotalPlayer":10000,"TotalBet":5000000})");
    auto b = db->GetReference("MatchData/" + id).SetRawJsonValueAsync(entries);
    devtest::StepUntil(harness, [&] { return a->isDone() && b->isDone(); }, 10);
  }
};

void SummaryLoad(benchmark::State& state, const devtest::LocalCloud* server, double budget) {
  Device d(server);
  if (!d.module->IsUserLogined()) return state.SkipWithError("not signed in");
  double total = 0;
  int n = 0;
  for (auto _ : state) {
    state.PauseTiming();
    d.service->Forget();
    state.ResumeTiming();
    std::shared_ptr<MatchSummary> got;
    bool done = false;
    auto t0 = Clock::now();
    d.service->GetMatchSummaryData(d.id, false, [&](std::shared_ptr<MatchSummary> s) {
      got = std::move(s);
      done = true;
    });
    devtest::StepUntil(d.harness, [&] { return done; }, 10);
    double ms = Ms(t0, Clock::now());
    if (!got || !got->CurrPlayerData || got->TopPlayersData.size() != 20) return state.SkipWithError("summary not loaded");
    state.SetIterationTime(ms / 1000);
    total += ms;
    ++n;
  }
  Report(state, total / n, budget);
}

void BM_SummaryOf10000EntriesEmbedded(benchmark::State& state) { SummaryLoad(state, nullptr, 1); }
BENCHMARK(BM_SummaryOf10000EntriesEmbedded)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);

void BM_SummaryOf10000EntriesOverLoopback(benchmark::State& state) {
  devtest::LocalCloud server("bench-match", {}, false);
  if (!server.running()) return state.SkipWithError("no server");
  SummaryLoad(state, &server, 3);
}
BENCHMARK(BM_SummaryOf10000EntriesOverLoopback)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);

// The lobby with matchmaking open on the first card, searching: the avatars roll, the wait runs.
void BM_MatchmakingFrame(benchmark::State& state) {
  devtest::ResetCloudClients();
  engine::testing::Harness h;
  engine::Input::SetScreenSize(750, 1334);
  h.LoadScene("Splash");
  for (int i = 0; i < 2000 && !(engine::SceneManager::GetActiveScene().name == "Lobby" && UIMainController::instance &&
                                  UIMainController::instance->GetCurrentUIType() == UIType::GameLobby);
       ++i)
    h.Step();
  h.Advance(3);
  while (UIMainController::instance->GetCurrentHTTPUIType() != UIType::UnKnown) UIMainController::instance->HttpPop();
  GamePlayData::Instance().currentClassicLevelInfo = GamePlayData::Instance().classicLevelInfoList[0];
  double total = 0;
  int n = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // A new search whenever the last one is about to end.
    if (!AutoMatch::instance || AutoMatch::instance->phase() != AutoMatch::Phase::Searching || n % 120 == 0) {
      while (UIMainController::instance->GetCurrentHTTPUIType() != UIType::UnKnown) UIMainController::instance->HttpPop();
      UIMainController::instance->HttpPush(UIType::AutoMatch);
      h.Step(40);  // past the entry animation
    }
    state.ResumeTiming();
    auto t0 = Clock::now();
    h.Step();
    double ms = Ms(t0, Clock::now());
    state.SetIterationTime(ms / 1000);
    total += ms;
    ++n;
  }
  Report(state, total / n, 0.05);
}
BENCHMARK(BM_MatchmakingFrame)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(3000);

}  // namespace

BENCHMARK_MAIN();
