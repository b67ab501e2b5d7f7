// Start-up cost: from the first scene to the lobby's first interactive frame, headless. The
// loader's own waits (0.2 s, 0.2 s and 1 s) pass on the virtual clock and cost no wall time, so
// what is measured is the work alone. Budgets: 50 ms to the lobby, 100 MB peak in the lobby.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>
#include <string>
#include <thread>

#include "app/windows/UIMainController.h"
#include "platform/cloud/App.h"
#include "platform/cloud/Auth.h"
#include "platform/cloud/Database.h"
#include "platform/engine/Application.h"
#include "platform/engine/Harness.h"
#include "platform/engine/Input.h"
#include "platform/engine/MainThread.h"
#include "platform/engine/SceneManager.h"

extern char** environ;

namespace {
constexpr double kBudgetMs = 50;
constexpr double kMemoryBudgetMb = 100;

bool InteractiveLobby() {
  return engine::SceneManager::GetActiveScene().name == "Lobby" && UIMainController::instance &&
         UIMainController::instance->GetCurrentUIType() == UIType::GameLobby;
}

double PeakMb(int who) {
  rusage u{};
  getrusage(who, &u);
  return double(u.ru_maxrss) / 1024.0;
}

void BM_SplashToInteractiveLobby(benchmark::State& state) {
  double totalMs = 0;
  for (auto _ : state) {
    cloud::Database::ResetDefaultInstance();
    cloud::Auth::DefaultInstance().Reset();
    cloud::App::Reset();
    engine::MainThread::Clear();
    auto start = std::chrono::steady_clock::now();
    {
      engine::testing::Harness h;
      engine::Input::SetScreenSize(750, 1334);
      h.LoadScene("Splash");
      for (int i = 0; i < 1000 && !InteractiveLobby(); ++i) {
        h.Step();
        if (!InteractiveLobby() && engine::MainThread::Pending() == 0) std::this_thread::yield();
      }
      h.Step();  // the first frame the lobby answers input
      auto ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
      if (!InteractiveLobby()) state.SkipWithError("the lobby was not reached");
      totalMs += ms;
      state.SetIterationTime(ms / 1000.0);
    }
  }
  double mean = totalMs / double(state.iterations());
  state.counters["ms_to_lobby"] = mean;
  state.counters["budget_ms"] = kBudgetMs;
  state.counters["ratio"] = mean / kBudgetMs;
  state.counters["peak_MB"] = PeakMb(RUSAGE_SELF);
  state.counters["mem_budget_MB"] = kMemoryBudgetMb;
}
BENCHMARK(BM_SplashToInteractiveLobby)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// The whole program from exec: 100 frames headless reach the lobby (1.4 s of loader waits on
// the virtual clock) and run a few frames there; its peak memory is the lobby's.
void BM_HeadlessProcessToLobby(benchmark::State& state) {
  std::string dataDir = "/tmp/longshot-bench-" + std::to_string(::getpid());
  for (auto _ : state) {
    std::string args[] = {LONGSHOT_PROGRAM, "--headless", "--frames", "100", "--data-dir", dataDir};
    char* argv[] = {args[0].data(), args[1].data(), args[2].data(), args[3].data(), args[4].data(), args[5].data(),
                    nullptr};
    auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv, environ) != 0) {
      state.SkipWithError("cannot start the program");
      break;
    }
    int status = 0;
    rusage u{};
    wait4(pid, &status, 0, &u);
    auto ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(ms / 1000.0);
    state.counters["child_peak_MB"] = double(u.ru_maxrss) / 1024.0;
    // A crash while the program tears down after its last frame still counts as a run; it is
    // reported so that it is seen.
    state.counters["exit_signal"] = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    if (WIFEXITED(status) && WEXITSTATUS(status) != 0) state.SkipWithError("the program failed");
  }
  state.counters["mem_budget_MB"] = kMemoryBudgetMb;
}
BENCHMARK(BM_HeadlessProcessToLobby)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
}  // namespace

BENCHMARK_MAIN();
