// Start-up cost: from the first scene to the lobby's first interactive frame, headless, on a new
// player's route (a fresh data folder, offline, the default). Each run is a fresh process (forked
// before anything was loaded), so fonts, templates and tables are loaded as a player's first run
// loads them. What is measured is the CPU time of the process (every thread), median of 10.
// The loader's own waits (0.2 s and 1 s) pass on the virtual clock in frames of 0.1 s, so the
// figure is the work of the route rather than of idling through its waits; the same route in
// frames of 1/60 s is reported beside it (its extra frames are the per-frame cost, budgeted on
// its own). Budgets: 10 ms of CPU to the lobby, 100 MB peak in the lobby. page_faults counts the
// route's faults (memory and code touched for the first time), a part of its CPU time.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "app/windows/UIMainController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Harness.h"
#include "platform/engine/Input.h"
#include "platform/engine/MainThread.h"
#include "platform/engine/SceneManager.h"

extern char** environ;

namespace {
constexpr double kCpuBudgetMs = 10;
constexpr double kMemoryBudgetMb = 100;
constexpr int kRuns = 10;

bool InteractiveLobby() {
  return engine::SceneManager::GetActiveScene().name == "Lobby" && UIMainController::instance &&
         UIMainController::instance->GetCurrentUIType() == UIType::GameLobby;
}

double PeakMb(int who) {
  rusage u{};
  getrusage(who, &u);
  return double(u.ru_maxrss) / 1024.0;
}

double CpuMs(clockid_t clock = CLOCK_PROCESS_CPUTIME_ID) {
  timespec t{};
  clock_gettime(clock, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

struct RouteRun {
  double cpuMs = 0, mainCpuMs = 0, wallMs = 0, peakMb = 0, pageFaults = 0;
  int frames = 0;
  bool reached = false;
};

// In a child process: Splash to the first frame the lobby answers input, in frames of `frame` s.
RouteRun SplashToLobby(double frame) {
  RouteRun r;
  engine::testing::Harness h;
  engine::Input::SetScreenSize(750, 1334);
  engine::Engine::Get().SetFrameLength(frame);
  auto wallStart = std::chrono::steady_clock::now();
  double cpuStart = CpuMs(), mainStart = CpuMs(CLOCK_THREAD_CPUTIME_ID);
  rusage before{};
  getrusage(RUSAGE_SELF, &before);
  h.LoadScene("Splash");
  for (; r.frames < 2000 && !InteractiveLobby(); ++r.frames) {
    h.Step();
    // The database copy comes from a worker thread in real time: wait for it without spinning.
    if (!InteractiveLobby() && engine::MainThread::Pending() == 0)
      std::this_thread::sleep_for(std::chrono::microseconds(100));
  }
  h.Step();  // the first frame the lobby answers input
  ++r.frames;
  r.cpuMs = CpuMs() - cpuStart;
  r.mainCpuMs = CpuMs(CLOCK_THREAD_CPUTIME_ID) - mainStart;
  r.wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wallStart).count();
  r.reached = InteractiveLobby();
  rusage after{};
  getrusage(RUSAGE_SELF, &after);
  r.pageFaults = double(after.ru_minflt - before.ru_minflt + after.ru_majflt - before.ru_majflt);
  r.peakMb = PeakMb(RUSAGE_SELF);
  return r;
}

RouteRun InChild(const std::function<RouteRun()>& fn) {
  int fds[2];
  RouteRun r;
  if (pipe(fds) != 0) return r;
  std::fflush(nullptr);
  pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    RouteRun mine = fn();
    ssize_t written = write(fds[1], &mine, sizeof mine);
    _exit(written == ssize_t(sizeof mine) ? 0 : 1);
  }
  close(fds[1]);
  if (pid < 0 || read(fds[0], &r, sizeof r) != ssize_t(sizeof r)) r = RouteRun{};
  close(fds[0]);
  int status = 0;
  if (pid > 0) waitpid(pid, &status, 0);
  return r;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

void RunRoute(benchmark::State& state, double frame) {
  for (auto _ : state) {
    std::vector<double> cpu, mainCpu, wall, peak, frames, faults;
    for (int i = 0; i < kRuns; ++i) {
      RouteRun r = InChild([frame] { return SplashToLobby(frame); });
      if (!r.reached) {
        state.SkipWithError("the lobby was not reached");
        return;
      }
      cpu.push_back(r.cpuMs), mainCpu.push_back(r.mainCpuMs), wall.push_back(r.wallMs);
      peak.push_back(r.peakMb), frames.push_back(r.frames), faults.push_back(r.pageFaults);
    }
    state.SetIterationTime(Median(cpu) / 1000.0);
    state.counters["cpu_ms_to_lobby"] = Median(cpu);
    state.counters["budget_cpu_ms"] = kCpuBudgetMs;
    state.counters["ratio"] = Median(cpu) / kCpuBudgetMs;
    state.counters["main_thread_cpu_ms"] = Median(mainCpu);
    state.counters["wall_ms"] = Median(wall);
    state.counters["frames"] = Median(frames);
    state.counters["page_faults"] = Median(faults);
    state.counters["peak_MB"] = Median(peak);
    state.counters["mem_budget_MB"] = kMemoryBudgetMb;
  }
}

void BM_SplashToInteractiveLobby(benchmark::State& state) { RunRoute(state, 0.1); }
BENCHMARK(BM_SplashToInteractiveLobby)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

// The same route at 60 frames a second: the loader's waits cost their frames too (no budget).
void BM_SplashToInteractiveLobbyAt60Fps(benchmark::State& state) {
  RunRoute(state, 1.0 / 60.0);
  state.counters.erase("budget_cpu_ms");
  state.counters.erase("ratio");
}
BENCHMARK(BM_SplashToInteractiveLobbyAt60Fps)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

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
