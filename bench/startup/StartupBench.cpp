// Start-up of the whole process, as a player starts it, each run a fresh process (median of 15):
// - `longshot --headless --frames 2 --scene RenderTest` beside Debian's godot3-server running the
//   peer project (a camera and a mesh, 2 frames, quit), alternating so both see the same machine.
//   Budgets: at most a quarter of the peer's wall time and half its peak memory.
// - `longshot --help`: at most 5 ms wall.
// - The shared libraries a headless run maps at its first frame, and the CPU it spent before main
//   (loading them and running our static initialisers): no budget, printed to watch.
// The peer is installed by `scripts/deps.sh bench`; its project is shared/bench/godot-peer beside
// the checkout (or in a folder above it), or LONGSHOT_PEER_PROJECT.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {
namespace fs = std::filesystem;

constexpr int kRuns = 15;
constexpr double kWallRatioBudget = 0.25;
constexpr double kMemoryRatioBudget = 0.5;
constexpr double kHelpBudgetMs = 5;
constexpr const char* kPeerProgram = "/usr/bin/godot3-server";

struct Sample {
  double ms = 0;
  double cpuMs = 0;  // user and system time of the process: less shaken by a busy machine than wall time
  double peakMb = 0;
  bool ok = false;
};

// One run of `args` with its output sent to `output` (or dropped).
Sample Spawn(const std::vector<std::string>& args, const std::string& output = "/dev/null") {
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&files, 2, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  Sample s;
  auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  int spawned = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&files);
  if (spawned != 0) return s;
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  s.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  s.peakMb = double(usage.ru_maxrss) / 1024.0;
  auto ms = [](const timeval& t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; };
  s.cpuMs = ms(usage.ru_utime) + ms(usage.ru_stime);
  s.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return s;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

std::string PeerProject() {
  if (const char* env = std::getenv("LONGSHOT_PEER_PROJECT"); env && *env) return env;
  for (fs::path dir = fs::absolute(LONGSHOT_SOURCE_DIR); !dir.empty(); dir = dir.parent_path()) {
    fs::path candidate = dir.parent_path() / "shared" / "bench" / "godot-peer";
    if (fs::exists(candidate / "project.godot")) return candidate.string();
    if (dir == dir.parent_path()) break;
  }
  return {};
}

std::string Scratch(const std::string& name) {
  fs::path p = fs::temp_directory_path() / ("longshot-startup-" + std::to_string(getpid())) / name;
  fs::create_directories(p);
  return p.string();
}

const std::vector<std::string> kHeadlessArgs = {LONGSHOT_PROGRAM, "--headless", "--frames", "2", "--scene",
                                                "RenderTest"};

void BM_HeadlessTwoFramesBesidePeer(benchmark::State& state) {
  std::string project = PeerProject();
  if (project.empty() || !fs::exists(kPeerProgram)) {
    state.SkipWithError("the peer is missing: run `scripts/deps.sh bench` (needs shared/bench/godot-peer)");
    return;
  }
  // The peer writes a cache beside its project, so it runs on a copy.
  std::string peerDir = Scratch("peer");
  fs::copy(project, peerDir, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  std::vector<std::string> ours = kHeadlessArgs;
  ours.insert(ours.end(), {"--data-dir", Scratch("data")});
  const std::vector<std::string> peer = {kPeerProgram, "--path", peerDir};
  Spawn(peer);  // both once to warm the page cache
  Spawn(ours);
  for (auto _ : state) {
    std::vector<double> oursMs, oursCpu, oursMb, peerMs, peerCpu, peerMb;
    for (int i = 0; i < kRuns; ++i) {
      Sample p = Spawn(peer), o = Spawn(ours);
      if (!p.ok || !o.ok) {
        state.SkipWithError(!o.ok ? "longshot failed" : "the peer failed");
        return;
      }
      peerMs.push_back(p.ms), peerCpu.push_back(p.cpuMs), peerMb.push_back(p.peakMb);
      oursMs.push_back(o.ms), oursCpu.push_back(o.cpuMs), oursMb.push_back(o.peakMb);
    }
    double ms = Median(oursMs), mb = Median(oursMb), pms = Median(peerMs), pmb = Median(peerMb);
    state.SetIterationTime(ms / 1000.0);
    state.counters["longshot_ms"] = ms;
    state.counters["peer_ms"] = pms;
    state.counters["wall_ratio"] = ms / pms;
    state.counters["wall_ratio_budget"] = kWallRatioBudget;
    state.counters["longshot_cpu_ms"] = Median(oursCpu);
    state.counters["peer_cpu_ms"] = Median(peerCpu);
    state.counters["longshot_MB"] = mb;
    state.counters["peer_MB"] = pmb;
    state.counters["mem_ratio"] = mb / pmb;
    state.counters["mem_ratio_budget"] = kMemoryRatioBudget;
  }
}
BENCHMARK(BM_HeadlessTwoFramesBesidePeer)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_Help(benchmark::State& state) {
  const std::vector<std::string> help = {LONGSHOT_PROGRAM, "--help"};
  Spawn(help);
  for (auto _ : state) {
    std::vector<double> ms, cpu;
    for (int i = 0; i < kRuns; ++i) {
      Sample s = Spawn(help);
      if (!s.ok) {
        state.SkipWithError("longshot --help failed");
        return;
      }
      ms.push_back(s.ms), cpu.push_back(s.cpuMs);
    }
    double median = Median(ms);
    state.SetIterationTime(median / 1000.0);
    state.counters["help_ms"] = median;
    state.counters["budget_ms"] = kHelpBudgetMs;
    state.counters["ratio"] = median / kHelpBudgetMs;
    state.counters["help_cpu_ms"] = Median(cpu);
  }
}
BENCHMARK(BM_Help)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

// The program's own report at its first frame (the log at info) of what it has mapped.
void BM_MappedLibrariesHeadless(benchmark::State& state) {
  std::vector<std::string> args = kHeadlessArgs;
  args.insert(args.end(), {"--data-dir", Scratch("data"), "--log-level", "info"});
  std::string log = Scratch("log") + "/stderr.txt";
  for (auto _ : state) {
    Sample s = Spawn(args, log);
    state.SetIterationTime(s.ms / 1000.0);
    std::ifstream in(log);
    std::string line, names;
    long count = -1;
    double beforeMain = -1;
    const std::string marker = " shared libraries mapped at the first frame:";
    const std::string cpuMarker = " ms of CPU before main";
    while (std::getline(in, line)) {
      if (auto at = line.find(cpuMarker); at != std::string::npos) {
        auto number = line.rfind(' ', at - 1);
        beforeMain = std::strtod(line.c_str() + (number == std::string::npos ? 0 : number + 1), nullptr);
      }
      auto at = line.find(marker);
      if (at == std::string::npos) continue;
      auto number = line.rfind(' ', at - 1);
      count = std::strtol(line.c_str() + (number == std::string::npos ? 0 : number + 1), nullptr, 10);
      names = line.substr(at + marker.size());
    }
    if (!s.ok || count < 0) {
      state.SkipWithError("no report of mapped libraries from the headless run");
      return;
    }
    state.counters["shared_libraries"] = double(count);
    state.counters["cpu_ms_before_main"] = beforeMain;
    std::fprintf(stderr, "mapped at the first frame (%ld):%s\n", count, names.c_str());
  }
}
BENCHMARK(BM_MappedLibrariesHeadless)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

struct ScratchCleaner {
  ~ScratchCleaner() {
    std::error_code ec;
    fs::remove_all(fs::temp_directory_path() / ("longshot-startup-" + std::to_string(getpid())), ec);
  }
} g_cleaner;

}  // namespace

BENCHMARK_MAIN();
