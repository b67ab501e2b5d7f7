// The challenge list, headless, in a signed-in lobby on the embedded cloud holding 50 open global
// challenges of three players each. Budgets: the list opened until it holds its 50 entries and the
// cells it shows are filled and laid out 3 ms; a frame of the open list of 50 with its running
// countdowns 0.05 ms. Each reports its wall time (ms, ratio) and its main-thread CPU time (cpu_ms,
// cpu_ratio).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <memory>
#include <string>
#include <thread>

#include "app/startup/LoadScenesManager.h"
#include "app/windows/UIMainController.h"
#include "data/ArchiveData.h"
#include "match/GlobalChallengeMatchItem.h"
#include "match/GlobalChallengeMatchPlane.h"
#include "platform/cloud/App.h"
#include "platform/cloud/Auth.h"
#include "platform/cloud/Database.h"
#include "platform/cloud/Variant.h"
#include "platform/engine/DateTime.h"
#include "platform/engine/Harness.h"
#include "platform/engine/Input.h"
#include "platform/engine/MainThread.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/SceneManager.h"
#include "platform/listview/ListView.h"
#include "social/PersonaLoomManager.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kChallenges = 50;

double Ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }
double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}
void Report(benchmark::State& state, double ms, double cpuMs, double budget) {
  state.counters["ms"] = ms;
  state.counters["cpu_ms"] = cpuMs;
  state.counters["budget_ms"] = budget;
  state.counters["ratio"] = ms / budget;
  state.counters["cpu_ratio"] = cpuMs / budget;
}

struct Lobby {
  std::unique_ptr<engine::testing::Harness> h;
  Lobby() {
    cloud::Database::ResetDefaultInstance();
    cloud::Auth::DefaultInstance().Reset();
    cloud::App::Reset();
    engine::MainThread::Clear();
    h = std::make_unique<engine::testing::Harness>();
    engine::Input::SetScreenSize(750, 1334);
    engine::Clock::Set(engine::DateTime(2026, 3, 4, 12, 0, 0, 0, engine::DateTimeKind::Utc));
    engine::Prefs::SetInt("LocalLevelIndex", 12);
    engine::Prefs::SetString("SingleLevelStarState", "1_1_1_1_1_1_1_1_1_1_1");
    engine::Prefs::SetString("GetSignInDateTime", ArchiveData::DateText(engine::Clock::Now()));
    engine::Prefs::SetInt("IsBuyGiftBox", 1);
    Seed();
    h->LoadScene("Splash");
    Until([] {
      PersonaLoomManager* m = PersonaLoomManager::Instance();
      return engine::SceneManager::GetActiveScene().name == "Lobby" && UIMainController::instance && m &&
             m->IsUserLogined();
    });
    h->Advance(3);
  }
  void Until(const std::function<bool()>& done) {
    for (int i = 0; i < 5000 && !done(); ++i) {
      h->Step();
      if (!done() && engine::MainThread::Pending() == 0) std::this_thread::yield();
    }
  }
  static void Seed() {
    cloud::Variant::Map all;
    for (int m = 0; m < kChallenges; ++m) {
      char id[64];
      std::snprintf(id, sizeof id, "20260305%06d-global-%d", 120000 + m, m);
      const std::string base = std::string("ChallengeMatch/") + id + "/";
      all[base + "MatchName"] = "level-" + std::to_string(1 + m % 60);
      all[base + "MatchBet"] = 1000;
      all[base + "Deadline"] = "2026/03/05 12:00:00";
      all[base + "MaxPlayers"] = -1;
      all[base + "TotalPlayer"] = 3;
      all[base + "TotalBet"] = 3000;
      for (int p = 0; p < 3; ++p) {
        char device[33];
        std::snprintf(device, sizeof device, "%032x", m * 3 + p + 1);
        all[std::string("MatchData/") + id + "/" + device + "/Score"] = 100.0 + p * 7 + 0.98;
        all[std::string("MatchData/") + id + "/" + device + "/Bet"] = 1000;
      }
      all[std::string("GlobalChallengeList/") + id] = "2026/03/05 12:00:00";
    }
    auto t = cloud::Database::DefaultInstance()->GetReference("").UpdateChildrenAsync(all);
    for (int i = 0; i < 1000 && !t->isDone(); ++i) engine::MainThread::Drain();
  }
  /// The list holds the 50 challenges and every cell it shows holds its challenge's summary.
  static bool Filled() {
    GlobalChallengeMatchPlane* list = GlobalChallengeMatchPlane::instance.get();
    if (!list || list->loadingImage->activeSelf() || !list->matchList) return false;
    if (list->matchList->numberOfCells() != kChallenges) return false;
    auto cells = list->matchList->activeCellViews();
    return !cells.empty() && std::all_of(cells.begin(), cells.end(), [](listview::CellView* c) {
      auto* item = static_cast<GlobalChallengeMatchItem*>(c);
      return item->gameObject()->activeSelf() && item->matchSummaryData;
    });
  }
};

// The push, the frames until the list holds the 50 challenges and its shown cells their summaries
// (their reads come back on the main thread), and one frame that lays them out; each iteration in a
// new lobby scene, so the window and its cells are built again.
void BM_GlobalListOf50Opened(benchmark::State& state) {
  Lobby lobby;
  double total = 0, totalCpu = 0;
  int n = 0;
  for (auto _ : state) {
    state.PauseTiming();
    LoadScenesManager::Instance().LoadScene("Lobby");
    lobby.h->Step(2);
    lobby.h->Advance(2);
    state.ResumeTiming();
    auto t0 = Clock::now();
    const double c0 = ThreadCpuMs();
    UIMainController::instance->Push(UIType::GlobalChallengeMatchPlane);
    lobby.Until(Lobby::Filled);
    lobby.h->Step();
    double ms = Ms(t0, Clock::now()), cpu = ThreadCpuMs() - c0;
    if (!Lobby::Filled()) state.SkipWithError("the list never filled");
    state.SetIterationTime(ms / 1000);
    total += ms;
    totalCpu += cpu;
    ++n;
  }
  Report(state, total / n, totalCpu / n, 3);
}
BENCHMARK(BM_GlobalListOf50Opened)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// Frames of the open list of 50: the cells in view counting down (a step each second), their rows
// and buttons.
void BM_FiftyCountdownsFrame(benchmark::State& state) {
  Lobby lobby;
  UIMainController::instance->Push(UIType::GlobalChallengeMatchPlane);
  lobby.Until(Lobby::Filled);
  lobby.h->Advance(2);
  double total = 0, totalCpu = 0;
  int n = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    const double c0 = ThreadCpuMs();
    lobby.h->Step();
    double ms = Ms(t0, Clock::now());
    totalCpu += ThreadCpuMs() - c0;
    state.SetIterationTime(ms / 1000);
    total += ms;
    ++n;
  }
  Report(state, total / n, totalCpu / n, 0.05);
}
BENCHMARK(BM_FiftyCountdownsFrame)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(3000);

}  // namespace

BENCHMARK_MAIN();
