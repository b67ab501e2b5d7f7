// The lobby, headless, reached from the first scene as in play. Budgets: the level map's first
// open (its 60 buttons, three blocks of path and the scenery) 5 ms; the settings and the profile
// card opened 1 ms each; the first leaderboard page of 10,000 players to filled rows 3 ms; an idle lobby frame 0.05 ms; a
// map frame while the try-weapon reel spins 0.2 ms. Each reports its wall time (ms, ratio) and its
// main-thread CPU time (cpu_ms, cpu_ratio).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "app/startup/LoadScenesManager.h"
#include "app/windows/UIMainController.h"
#include "data/ArchiveData.h"
#include "app/windows/UIWindowManager.h"
#include "lobby/LeaderBoard.h"
#include "lobby/LeaderboardManager.h"
#include "lobby/SingleGameLevel.h"
#include "social/PersonaLoomManager.h"
#include "lobby/SingleLevelSlotPlane.h"
#include "platform/cloud/App.h"
#include "platform/cloud/Auth.h"
#include "platform/cloud/Database.h"
#include "platform/engine/Application.h"
#include "platform/engine/DateTime.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Harness.h"
#include "platform/engine/Input.h"
#include "platform/engine/MainThread.h"
#include "platform/engine/SceneManager.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

// The main thread's CPU time: on a shared machine the wall time also holds the time the thread waited
// for a core, so both are reported.
double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// A fresh device in the lobby; the loader's waits pass on the virtual clock.
struct Lobby {
  std::unique_ptr<engine::testing::Harness> h;
  /// `prepare` fills the new device's stored settings before the game starts.
  explicit Lobby(const std::function<void()>& prepare = nullptr) {
    cloud::Database::ResetDefaultInstance();
    cloud::Auth::DefaultInstance().Reset();
    cloud::App::Reset();
    engine::MainThread::Clear();
    h = std::make_unique<engine::testing::Harness>();
    engine::Input::SetScreenSize(750, 1334);
    if (prepare) prepare();
    h->LoadScene("Splash");
    for (int i = 0; i < 2000 && !Ready(); ++i) {
      h->Step();
      if (!Ready() && engine::MainThread::Pending() == 0) std::this_thread::yield();
    }
  }
  static bool Ready() {
    return engine::SceneManager::GetActiveScene().name == "Lobby" && UIMainController::instance &&
           UIMainController::instance->GetCurrentUIType() == UIType::GameLobby;
  }
  // A new lobby scene, as after a round: the windows are built again, resources stay loaded.
  void Reload() {
    LoadScenesManager::Instance().LoadScene("Lobby");
    h->Step(2);
    h->Advance(3);  // let the lobby's own pop-up timers and tweens settle
  }
};

void Report(benchmark::State& state, double ms, double cpuMs, double budget) {
  state.counters["ms"] = ms;
  state.counters["cpu_ms"] = cpuMs;
  state.counters["budget_ms"] = budget;
  state.counters["ratio"] = ms / budget;
  state.counters["cpu_ratio"] = cpuMs / budget;
}

// Pushing the map and its first frame, where it builds; each iteration in a new lobby scene. The
// first open of the run, a second and a half after the lobby showed (while the lobby loaded the
// map's resources ahead, one part per frame), is reported apart, and so is the heaviest of those
// lobby frames.
void BM_LevelMapFirstOpen(benchmark::State& state) {
  Lobby lobby;
  double heaviest = 0;
  for (int frame = 0; frame < 90; ++frame) {
    auto t0 = Clock::now();
    lobby.h->Step();
    heaviest = std::max(heaviest, Ms(t0, Clock::now()));
  }
  state.counters["lobby_heaviest_frame_ms"] = heaviest;
  double total = 0, totalCpu = 0, cold = -1, coldCpu = 0;
  int n = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (cold >= 0) lobby.Reload();
    state.ResumeTiming();
    auto t0 = Clock::now();
    const double c0 = ThreadCpuMs();
    UIMainController::instance->Push(UIType::SingeGameLevel);
    lobby.h->Step();
    double ms = Ms(t0, Clock::now()), cpu = ThreadCpuMs() - c0;
    state.SetIterationTime(ms / 1000);
    if (cold < 0) {
      cold = ms;
      coldCpu = cpu;
    } else {
      total += ms;
      totalCpu += cpu;
      ++n;
    }
  }
  Report(state, n ? total / n : cold, n ? totalCpu / n : coldCpu, 5);
  state.counters["first_of_run_cpu_ms"] = coldCpu;
  state.counters["first_of_run_ms"] = cold;
}
BENCHMARK(BM_LevelMapFirstOpen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(21);

// A lobby with nothing left to pop up (signed in today, gift box bought): the sun turning and
// fading, the gift button's timer, the bars.
void BM_LobbyIdleFrame(benchmark::State& state) {
  Lobby lobby([] {
    engine::Prefs::SetString("GetSignInDateTime", ArchiveData::DateText(engine::Clock::Now()));
    engine::Prefs::SetInt("IsBuyGiftBox", 1);
  });
  if (UIMainController::instance->GetCurrentHTTPUIType() != UIType::UnKnown) state.SkipWithError("a pop-up opened");
  lobby.h->Advance(5);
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
BENCHMARK(BM_LobbyIdleFrame)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(3000);

// The level map scrolled to its level while the try-weapon reel spins (a step every 0.05 s).
void BM_MapFrameWithTheReelSpinning(benchmark::State& state) {
  Lobby lobby;
  UIMainController::instance->Push(UIType::SingeGameLevel);
  lobby.h->Advance(2.5);
  auto* slot = SingleGameLevel::instance->GetComponentInChildren<SingleLevelSlotPlane>(true);
  double total = 0, totalCpu = 0;
  int n = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (slot->_currentType != SingleLevelSlotPlane::SlotType::Rotate) slot->StartRotateSlot(50);
    state.ResumeTiming();
    auto t0 = Clock::now();
    const double c0 = ThreadCpuMs();
    lobby.h->Step();
    double ms = Ms(t0, Clock::now());
    totalCpu += ThreadCpuMs() - c0;
    state.SetIterationTime(ms / 1000);
    total += ms;
    ++n;
  }
  Report(state, total / n, totalCpu / n, 0.2);
}
BENCHMARK(BM_MapFrameWithTheReelSpinning)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(3000);


// Opening the settings or the profile card in a new lobby scene, where each is built on demand:
// the push and the frame after it. Budget 1 ms each.
void WindowOpen(benchmark::State& state, UIType type) {
  Lobby lobby;
  lobby.h->Advance(3);
  double total = 0, totalCpu = 0;
  int n = 0;
  for (auto _ : state) {
    state.PauseTiming();
    lobby.Reload();
    while (UIMainController::instance->GetCurrentHTTPUIType() != UIType::UnKnown) UIMainController::instance->HttpPop();
    state.ResumeTiming();
    auto t0 = Clock::now();
    const double c0 = ThreadCpuMs();
    UIMainController::instance->HttpPush(type);
    lobby.h->Step();
    double ms = Ms(t0, Clock::now());
    totalCpu += ThreadCpuMs() - c0;
    state.SetIterationTime(ms / 1000);
    total += ms;
    ++n;
  }
  Report(state, total / n, totalCpu / n, 1);
}
void BM_SettingsWindowOpen(benchmark::State& state) { WindowOpen(state, UIType::Set); }
void BM_ProfileWindowOpen(benchmark::State& state) { WindowOpen(state, UIType::SelfInfo); }
BENCHMARK(BM_SettingsWindowOpen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_ProfileWindowOpen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// A signed-in player opens the global board of 10,000 players: from the tab to the podium and the
// 17 rows filled (the read of the best 20 on the embedded cloud included), the cache emptied before
// each run. Budget 3 ms.
void BM_LeaderboardFirstPage(benchmark::State& state) {
  Lobby lobby([] {
    engine::Prefs::SetInt("LocalLevelIndex", 12);
    engine::Prefs::SetInt("DeservedOnline", 1);
  });
  for (int i = 0; i < 3000 && !(PersonaLoomManager::Instance() && PersonaLoomManager::Instance()->IsUserLogined()); ++i)
    lobby.h->Step();
  if (!LeaderboardManager::Instance() || !PersonaLoomManager::Instance()->IsUserLogined())
    return state.SkipWithError("not signed in");
  std::string json = "{";
  for (int i = 0; i < 10000; ++i) json += (i ? ",\"p" : "\"p") + std::to_string(i) + "\":" + std::to_string((i * 7919) % 100000);
  json += "}";
  auto write = cloud::Database::DefaultInstance()->GetReference("Leaderboard/total_level/GLOBAL").SetRawJsonValueAsync(json);
  for (int i = 0; i < 500 && !write->isCompleted(); ++i) lobby.h->Step();
  UIMainController::instance->Push(UIType::LeaderBoard);
  auto* board = UIWindowManager::GetInstance().GetWindow(UIType::LeaderBoard)->GetComponent<LeaderBoard>();
  double total = 0, totalCpu = 0;
  int n = 0;
  for (auto _ : state) {
    state.PauseTiming();
    LeaderboardManager::Instance()->RemoveAllLeaderboardListner();
    LeaderboardManager::Instance()->LeaderboardCache.clear();
    state.ResumeTiming();
    auto t0 = Clock::now();
    const double c0 = ThreadCpuMs();
    board->OnChooseGlobalLeaderBoard();
    for (int i = 0; i < 100 && board->_downLoadLeaderBoardTips->activeSelf(); ++i) {
      lobby.h->Step();
      if (board->_downLoadLeaderBoardTips->activeSelf() && engine::MainThread::Pending() == 0) std::this_thread::yield();
    }
    double ms = Ms(t0, Clock::now());
    totalCpu += ThreadCpuMs() - c0;
    state.SetIterationTime(ms / 1000);
    total += ms;
    ++n;
    if (board->_allLeaderBoardItemList.size() != 17) state.SkipWithError("rows not filled");
  }
  Report(state, total / n, totalCpu / n, 3);
}
BENCHMARK(BM_LeaderboardFirstPage)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
