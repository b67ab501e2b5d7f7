// The round's costs headless, with the scripted player playing level 1 from its card to the medal:
// the frame (budget 0.1 ms mean, 1 ms worst over the level), a duel's frame from its start to its
// end with both rigs and the shot timer (the same budgets), a level scene's load to its first
// frame (20 ms), and twenty rounds back to back (memory within 2 MB of that after round 2, the
// same number of live objects in the lobby after each; peak 80 MB). The budgets hold for the
// game as it plays: a run's first level also reads and paints the round's resources once (the
// templates, sprites and glyphs it shows for the first time), which is reported beside them. Each
// figure is also given in this thread's processor time, which a loaded machine disturbs less.
// Two costs of the target kinds: the worst frame from the shot that breaks a fruit into 30 pieces
// until its pieces are gone (budget 2 ms), and one shot's RaycastAll through the arrangement with
// the most colliders of all 60 levels, along the line to each of its surfaces (20 µs).
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <numeric>
#include <vector>

#include "platform/cloud/App.h"
#include "platform/cloud/Auth.h"
#include "platform/cloud/Database.h"
#include "platform/cloud/RemoteConfig.h"
#include "platform/engine/Application.h"
#include "platform/engine/Harness.h"
#include "platform/engine/Input.h"
#include "platform/engine/MainThread.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/World.h"
#include "data/GamePlayData.h"
#include "match/RoundBasePlayerData.h"
#include "platform/engine/Math.h"
#include "platform/engine/Objects.h"
#include "platform/engine/Transform.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/render/Camera.h"
#include "platform/fracture/FragmentOption.h"
#include "round/GameManager.h"
#include "round/HitTarget.h"
#include "tests/round/driver/ScriptedPlayer.h"
#include "bench/round/Budgets.h"

namespace {

constexpr double kFrameMeanBudgetMs = 0.1, kFrameWorstBudgetMs = 1.0;
constexpr double kDuelMeanBudgetMs = 0.1, kDuelWorstBudgetMs = 1.0;
constexpr double kLoadBudgetMs = 20;
constexpr double kPeakBudgetMb = 80, kGrowthBudgetMb = 2;
constexpr double kFractureWorstBudgetMs = 2, kRaycastBudgetUs = 20;
constexpr int kFruitLevel = 15;  // fruit01: each fruit breaks into 30 pieces

using Clock = std::chrono::steady_clock;
double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Linux gives ru_maxrss in kilobytes, so 81920 becomes 80.0. It is the highest resident size the
// process has had so far and never falls, so benchmarks that ran earlier in the same process count
// towards it too.
double PeakMb() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return double(u.ru_maxrss) / 1024.0;
}

// Unlike the peak, this can fall. The first two fields of statm are the total and the resident
// size in pages; 5120 resident pages of 4096 bytes make 20.0 MB. If the file can't be read, both
// stay 0 and so does the result.
double ResidentMb() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

/// This thread's processor time: a loaded machine stretches a frame's clock time, not this.
double ThreadCpuMs() {
  // Only the difference between two calls on the same thread means anything; 2 s and 500000 ns
  // read as 2000.5.
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1000.0 + double(t.tv_nsec) / 1e6;
}

const char* Verdict(bool ok) { return ok ? "within" : "OVER"; }

/// A fresh game in the lobby.
struct Game {
  // The services reset here are reached through static calls, so their state would otherwise carry
  // over from the Game a previous benchmark built. They are reset before the harness and the
  // player exist, and the constructor ends by walking to the lobby; callers check `ok` before they
  // play.
  Game() {
    cloud::Database::ResetDefaultInstance();
    cloud::Auth::DefaultInstance().Reset();
    cloud::App::Reset();
    cloud::RemoteConfig::DefaultInstance().Reset();
    engine::MainThread::Clear();
    engine::Application::SetReachabilityOverride(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    harness = std::make_unique<engine::testing::Harness>();
    engine::Input::SetScreenSize(750, 1334);
    player = std::make_unique<roundtest::ScriptedPlayer>(*harness);
    ok = bool(player->ReachLobby());
  }
  /// Level 1 to gold and back to the lobby.
  bool PlayLevelOne() {
    if (!player->StartLevelAsTheCardDoes(1) || !player->WaitRoundReady()) return false;
    for (int ring : {10, 10, 10, 0, 0})
      if (!player->ShootRing(ring)) return false;
    if (!player->WaitResultScreen() || !player->Click("Button_Next")) return false;
    return bool(player->StepUntil([&] { return player->InLobby(); }, 5, "the lobby"));
  }
  // Declared before `player`, which is built on it: members are destroyed in reverse order, so the
  // player goes first.
  std::unique_ptr<engine::testing::Harness> harness;
  std::unique_ptr<roundtest::ScriptedPlayer> player;
  bool ok = false;
};

/// Plays level 1 from its start to the result screen, timing every frame (`cpu` gets each frame's
/// processor time).
std::vector<double> TimedLevel(Game& game, std::vector<double>* cpu = nullptr) {
  std::vector<double> frames;
  if (!game.player->StartLevelAsTheCardDoes(1) || !game.player->WaitRoundReady()) return frames;
  // Installed only once the round is ready, so the level's load is not among the frames; a level
  // that doesn't start returns an empty list instead. The hook steps the harness itself, which
  // keeps the timed stretch down to Step and a processor-time read. It refers to this call's
  // locals, so it has to be removed before they go away, and before the untimed walk back to the
  // lobby.
  game.player->frame = [&] {
    auto t0 = Clock::now();
    double c0 = ThreadCpuMs();
    game.harness->Step();
    frames.push_back(Ms(Clock::now() - t0));
    if (cpu) cpu->push_back(ThreadCpuMs() - c0);
  };
  for (int ring : {10, 10, 10, 0, 0}) game.player->ShootRing(ring);
  game.player->WaitResultScreen();
  game.player->frame = nullptr;
  game.player->Click("Button_Next");
  game.player->StepUntil([&] { return game.player->InLobby(); }, 5, "the lobby");
  return frames;
}

// Plays level 1 twice in one game. The first pass absorbs the one-time reading and painting and is
// only shown beside the budgets; the second is held against them. The wall-clock mean and worst go
// to the summary, the processor-time worst only to the counters and the output.
void BM_HeadlessRoundFrame(benchmark::State& state) {
  for (auto _ : state) {
    Game game;
    std::vector<double> first = game.ok ? TimedLevel(game) : std::vector<double>{};
    std::vector<double> cpu;
    // An empty first pass is passed on rather than played again, so the one check below covers a
    // game that missed the lobby, a first level that failed and a second that failed.
    std::vector<double> frames = first.empty() ? first : TimedLevel(game, &cpu);
    if (frames.empty()) {
      state.SkipWithError("level 1 did not play");
      return;
    }
    auto mean = [](const std::vector<double>& f) { return std::accumulate(f.begin(), f.end(), 0.0) / double(f.size()); };
    double m = mean(frames), worst = *std::max_element(frames.begin(), frames.end());
    double firstWorst = *std::max_element(first.begin(), first.end());
    auto worstCpu = std::max_element(cpu.begin(), cpu.end());
    // SetIterationTime takes seconds. The time the library shows for this benchmark is therefore
    // the mean frame, not the length of the run: 0.05 ms goes in as 0.00005.
    state.SetIterationTime(m / 1000.0);
    state.counters["frames"] = double(frames.size());
    state.counters["mean_ms"] = m;
    state.counters["worst_ms"] = worst;
    state.counters["budget_mean_ms"] = kFrameMeanBudgetMs;
    state.counters["budget_worst_ms"] = kFrameWorstBudgetMs;
    state.counters["first_level_worst_ms"] = firstWorst;
    state.counters["worst_cpu_ms"] = *worstCpu;
    std::printf("round: headless frame %.4f ms mean (budget %.1f) %s, %.3f ms worst (budget %.0f) %s over %zu frames\n",
                m, kFrameMeanBudgetMs, Verdict(m <= kFrameMeanBudgetMs), worst, kFrameWorstBudgetMs,
                Verdict(worst <= kFrameWorstBudgetMs), frames.size());
    std::printf("round: in processor time the worst frame is %.3f ms (budget %.0f) %s\n", *worstCpu,
                kFrameWorstBudgetMs, Verdict(*worstCpu <= kFrameWorstBudgetMs));
    std::printf("round: the run's first level, reading and painting its resources: %.4f ms mean, %.2f ms worst\n",
                mean(first), firstWorst);
    state.counters["ratio"] = m / kFrameMeanBudgetMs;
    roundbench::Report("headless round frame, mean over level 1", m, kFrameMeanBudgetMs, "ms");
    roundbench::Report("headless round frame, worst over level 1", worst, kFrameWorstBudgetMs, "ms");
  }
}
BENCHMARK(BM_HeadlessRoundFrame)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

/// A duel on the first card against a recorded player, from its start to its end, timing every
/// frame: both rigs, the computer's turns and the shot timer's 0.01 s tick.
std::vector<double> TimedDuel(Game& game, std::vector<double>* cpu = nullptr) {
  std::vector<double> frames;
  auto recorded = std::make_shared<RoundBasePlayerData>();
  recorded->SetValue("Sharpshooter", "", {6, 6, 6}, 500);
  GamePlayData::Instance().SetCurrentCoinNum(50000);
  if (!game.player->StartDuel(1, recorded) || !game.player->WaitDuelReady()) return frames;
  game.player->frame = [&] {
    auto t0 = Clock::now();
    double c0 = ThreadCpuMs();
    game.harness->Step();
    frames.push_back(Ms(Clock::now() - t0));
    if (cpu) cpu->push_back(ThreadCpuMs() - c0);
  };
  bool ended = bool(game.player->PlayDuel([] { return 10; }));
  game.player->frame = nullptr;
  // Goes back whether or not the duel ended, so a second call starts from the lobby as the first
  // did.
  engine::SceneManager::LoadScene("Lobby");
  game.player->StepUntil([&] { return game.player->InLobby(); }, 5, "the lobby");
  // A duel cut short would give a mean over too few frames, so its frames are dropped and the
  // caller sees the same empty list as for a duel that never started. `cpu` keeps its entries, but
  // the caller leaves before it reads them.
  if (!ended) frames.clear();
  return frames;
}

// Same two passes as BM_HeadlessRoundFrame, with a duel in place of the level; here the first
// pass's figures are discarded once it is known to have ended.
void BM_HeadlessDuelFrame(benchmark::State& state) {
  for (auto _ : state) {
    Game game;
    // A fixed seed makes the engine's random draws start the same in each run. It is set once, so
    // the second duel goes on from where the first left the sequence.
    engine::Random::InitState(7);
    std::vector<double> first = game.ok ? TimedDuel(game) : std::vector<double>{};
    std::vector<double> cpu;
    std::vector<double> frames = first.empty() ? first : TimedDuel(game, &cpu);
    if (frames.empty()) {
      state.SkipWithError("the duel did not play to its end");
      return;
    }
    double m = std::accumulate(frames.begin(), frames.end(), 0.0) / double(frames.size());
    double worst = *std::max_element(frames.begin(), frames.end());
    double worstCpu = *std::max_element(cpu.begin(), cpu.end());
    // Setting the variable at all turns this on, even to 0. A frame is listed if either measure
    // stands out: 0.2 ms of processor time with 0.6 ms on the clock is printed.
    if (std::getenv("LONGSHOT_BENCH_SPLIT"))
      for (size_t i = 0; i < cpu.size(); ++i)
        if (cpu[i] > 0.3 || frames[i] > 0.5) std::printf("duel frame %zu: %.3f ms, %.3f ms processor\n", i, frames[i], cpu[i]);
    state.counters["worst_cpu_ms"] = worstCpu;
    state.SetIterationTime(m / 1000.0);
    state.counters["frames"] = double(frames.size());
    state.counters["mean_ms"] = m;
    state.counters["worst_ms"] = worst;
    state.counters["budget_mean_ms"] = kDuelMeanBudgetMs;
    state.counters["budget_worst_ms"] = kDuelWorstBudgetMs;
    state.counters["ratio"] = m / kDuelMeanBudgetMs;
    roundbench::Report("headless duel frame, mean over a duel", m, kDuelMeanBudgetMs, "ms");
    roundbench::Report("headless duel frame, worst over a duel", worst, kDuelWorstBudgetMs, "ms");
    std::printf("round: headless duel frame %.4f ms mean (budget %.1f) %s, %.3f ms worst (budget %.0f) %s over %zu frames\n",
                m, kDuelMeanBudgetMs, Verdict(m <= kDuelMeanBudgetMs), worst, kDuelWorstBudgetMs,
                Verdict(worst <= kDuelWorstBudgetMs), frames.size());
    std::printf("round: in processor time the worst duel frame is %.3f ms (budget %.0f) %s\n", worstCpu,
                kDuelWorstBudgetMs, Verdict(worstCpu <= kDuelWorstBudgetMs));
  }
}
BENCHMARK(BM_HeadlessDuelFrame)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// One game serves all the iterations, so only the first load has the resources still to read; it
// is printed apart and left out of the median and the worst. Each iteration must end in the lobby,
// where the next one starts its level.
void BM_LevelSceneLoadToFirstFrame(benchmark::State& state) {
  Game game;
  if (!game.ok) {
    state.SkipWithError("the lobby was not reached");
    return;
  }
  std::vector<double> loads, cpu;
  for (auto _ : state) {
    // The end of the frame that asks for the scene loads it; the next frame is the level's first.
    auto t0 = Clock::now();
    double c0 = ThreadCpuMs();
    game.player->StartLevelAsTheCardDoes(1);
    game.harness->Step();
    double ms = Ms(Clock::now() - t0);
    loads.push_back(ms);
    cpu.push_back(ThreadCpuMs() - c0);
    state.SetIterationTime(ms / 1000.0);
    if (!GameManager::Instance || !GameManager::Instance->selfPlayer) state.SkipWithError("the round did not start");
    engine::SceneManager::LoadScene("Lobby");
    game.harness->Step(3);
  }
  double first = loads.front();
  // A copy without the first load, so that sorting leaves `loads` in the order measured. It needs
  // at least two iterations, as `later.back()` has no meaning on an empty list; the 11 registered
  // below leave 10.
  std::vector<double> later(loads.begin() + 1, loads.end());
  std::sort(later.begin(), later.end());
  // With 10 loads this takes index 5 of the sorted list, the sixth smallest and the upper of the
  // two middle ones.
  double median = later[later.size() / 2], worst = later.back();
  double worstCpu = *std::max_element(cpu.begin() + 1, cpu.end());
  state.counters["median_ms"] = median;
  state.counters["worst_ms"] = worst;
  state.counters["first_ms"] = first;
  state.counters["worst_cpu_ms"] = worstCpu;
  state.counters["budget_ms"] = kLoadBudgetMs;
  state.counters["ratio"] = worst / kLoadBudgetMs;
  roundbench::Report("level scene load to its first frame, worst", worst, kLoadBudgetMs, "ms");
  std::printf("round: level scene load to its first frame %.2f ms median, %.2f ms worst (budget %.0f) %s\n", median,
              worst, kLoadBudgetMs, Verdict(worst <= kLoadBudgetMs));
  std::printf("round: in processor time the worst load is %.2f ms (budget %.0f) %s\n", worstCpu, kLoadBudgetMs,
              Verdict(worstCpu <= kLoadBudgetMs));
  std::printf("round: the run's first load, reading and painting the round's resources: %.2f ms\n", first);
}
BENCHMARK(BM_LevelSceneLoadToFirstFrame)->UseManualTime()->Iterations(11)->Unit(benchmark::kMillisecond);

// Replays level 1 twenty times in one game and compares what the process holds in the lobby
// afterwards. Round 2 is the base because round 1 still loads what later rounds reuse.
void BM_TwentyRoundsBackToBack(benchmark::State& state) {
  for (auto _ : state) {
    Game game;
    if (!game.ok) {
      state.SkipWithError("the lobby was not reached");
      return;
    }
    double afterSecond = 0, last = 0;
    std::size_t objectsAfterSecond = 0, objectsLast = 0;
    bool sameObjects = true;
    auto t0 = Clock::now();
    for (int round = 1; round <= 20; ++round) {
      if (!game.PlayLevelOne()) {
        state.SkipWithError("a round did not finish");
        return;
      }
      game.harness->Step(5);
      last = ResidentMb();
      objectsLast = engine::World::Get().objectCount();
      if (round == 2) {
        afterSecond = last;
        objectsAfterSecond = objectsLast;
      }
      // Compares every round from the third on, not just the last: counts of 500, 501, 500 after
      // rounds 2, 3 and 4 leave this false for good.
      if (round > 2) sameObjects = sameObjects && objectsLast == objectsAfterSecond;
    }
    state.SetIterationTime(Ms(Clock::now() - t0) / 1000.0);
    // Negative when the process shrank, and then within budget. From 40.0 MB after round 2 to 41.5
    // MB after round 20 is 1.5 MB, a ratio of 0.75.
    double growth = last - afterSecond, peak = PeakMb();
    state.counters["growth_MB"] = growth;
    state.counters["budget_growth_MB"] = kGrowthBudgetMb;
    state.counters["objects"] = double(objectsLast);
    state.counters["peak_MB"] = peak;
    state.counters["budget_peak_MB"] = kPeakBudgetMb;
    state.counters["ratio"] = growth / kGrowthBudgetMb;
    roundbench::Report("memory growth from round 2 to round 20", growth, kGrowthBudgetMb, "MB");
    // The budget is the count after round 2, so 510 objects against 500 make a ratio of 1.02 and
    // OVER. Fewer objects would read as within here; the printed line below marks a change in
    // either direction.
    roundbench::Report("live objects in the lobby after round 20 / after round 2", double(objectsLast),
                       double(objectsAfterSecond), "obj");
    roundbench::Report("headless peak memory", peak, kPeakBudgetMb, "MB");
    std::printf("round: after 20 rounds %.1f MB, %+.2f MB since round 2 (budget %.0f) %s; live objects %zu after round 2, "
                "%zu after round 20 %s\n",
                last, growth, kGrowthBudgetMb, Verdict(growth <= kGrowthBudgetMb), objectsAfterSecond, objectsLast,
                sameObjects ? "(the same after every round)" : "(CHANGED)");
    std::printf("round: headless peak memory %.1f MB (budget %.0f) %s\n", peak, kPeakBudgetMb, Verdict(peak <= kPeakBudgetMb));
  }
}
BENCHMARK(BM_TwentyRoundsBackToBack)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

/// The tagged surfaces of the level's targets still standing.
std::vector<engine::Collider*> TargetSurfaces() {
  // Looks only below HitTarget components, so each collider returned has a HitTarget at or above
  // it, which BM_FractureFrame relies on when it reads the parent's type.
  std::vector<engine::Collider*> out;
  for (auto* t : engine::FindObjectsOfType<HitTarget>())
    for (auto* c : t->GetComponentsInChildren<engine::Collider>())
      if (c->CompareTag("SniperTarget")) out.push_back(c);
  return out;
}

// Shoots two fruits in one game and judges only the second, by its worst frame. The cost of a
// break peaks for a moment, which a mean over the whole wait would hide.
void BM_FractureFrame(benchmark::State& state) {
  for (auto _ : state) {
    Game game;
    if (!game.ok || !game.player->StartLevelAsTheCardDoes(kFruitLevel) || !game.player->WaitRoundReady()) {
      state.SkipWithError("the fruit level did not start");
      return;
    }
    // The fruits nearest the range's middle first.
    std::vector<engine::Collider*> fruit;
    for (auto* c : TargetSurfaces())
      if (c->GetComponentInParent<HitTarget>()->hitModelType() == HitTagetModelType::Fruit) fruit.push_back(c);
    if (fruit.empty()) {
      state.SkipWithError("no fruit on the range");
      return;
    }
    std::sort(fruit.begin(), fruit.end(),
              [](auto* a, auto* b) { return std::fabs(a->bounds().center.x) < std::fabs(b->bounds().center.x); });
    // Times every frame from the shot at `fruit[i]` until its pieces are gone (they live 3 s).
    std::vector<double> frames, cpu;
    size_t pieces = 0;
    // Works through `frames`, `cpu` and `pieces` outside it and clears them at each shot, so
    // anything needed from the first shot has to be read before the second is fired.
    auto timedShot = [&](size_t i) {
      frames.clear();
      cpu.clear();
      pieces = 0;
      game.player->frame = [&] {
        auto t0 = Clock::now();
        double c0 = ThreadCpuMs();
        game.harness->Step();
        frames.push_back(Ms(Clock::now() - t0));
        cpu.push_back(ThreadCpuMs() - c0);
        // Counted after both times are taken, so the search adds nothing to the measured frame.
        // The largest count is kept, as the pieces are gone again by the end.
        pieces = std::max(pieces, engine::FindObjectsOfType<fracture::FragmentOption>().size());
      };
      bool hit = i < fruit.size() && game.player->ShootAt(fruit[i]->bounds().center, fruit[i]);
      // Waits longer than the pieces' 3 s, so the frames that remove them are timed as well. This
      // happens after a miss too; the result then still says false.
      game.player->Wait(4);
      game.player->frame = nullptr;
      return hit && !frames.empty();
    };
    // The first break also paints the score's glyphs and reads the pop-up once; the second is the
    // cost every later one has.
    if (!timedShot(0)) {
      state.SkipWithError("the first fruit was not hit");
      return;
    }
    const double firstWorstCpu = *std::max_element(cpu.begin(), cpu.end());
    if (!timedShot(1)) {
      state.SkipWithError("the second fruit was not hit");
      return;
    }
    double worst = *std::max_element(frames.begin(), frames.end());
    double worstCpu = *std::max_element(cpu.begin(), cpu.end());
    if (std::getenv("LONGSHOT_BENCH_SPLIT"))
      for (size_t i = 0; i < cpu.size(); ++i)
        if (cpu[i] > 0.5) std::printf("frame %zu: %.3f ms, %.3f ms processor\n", i, frames[i], cpu[i]);
    state.SetIterationTime(worst / 1000.0);
    state.counters["worst_ms"] = worst;
    state.counters["worst_cpu_ms"] = worstCpu;
    state.counters["pieces"] = double(pieces);
    state.counters["budget_worst_ms"] = kFractureWorstBudgetMs;
    state.counters["ratio"] = worst / kFractureWorstBudgetMs;
    roundbench::Report("worst frame while a fruit breaks into its pieces", worst, kFractureWorstBudgetMs, "ms");
    std::printf("round: worst frame from a shot fruit breaking into %zu pieces until they are gone %.3f ms (budget %.0f) %s "
                "over %zu frames; %.3f ms in processor time %s\n",
                pieces, worst, kFractureWorstBudgetMs, Verdict(worst <= kFractureWorstBudgetMs), frames.size(), worstCpu,
                Verdict(worstCpu <= kFractureWorstBudgetMs));
    std::printf("round: the run's first break, with the score's first drawing: %.3f ms worst in processor time\n",
                firstWorstCpu);
  }
}
BENCHMARK(BM_FractureFrame)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// Finds the level with the most colliders first, then times casts from the main camera towards the
// centre of each tagged surface there. The search runs before the state loop and so is not timed.
void BM_BusiestArrangementRaycast(benchmark::State& state) {
  Game game;
  if (!game.ok) {
    state.SkipWithError("the lobby was not reached");
    return;
  }
  // The level whose range holds the most colliders.
  int busiest = 0;
  size_t most = 0;
  for (int level = 1; level <= 60; ++level) {
    if (!game.player->StartLevelAsTheCardDoes(level)) continue;
    game.harness->Step(2);
    size_t n = engine::FindObjectsOfType<engine::Collider>().size();
    // A strict comparison keeps the earliest level on a tie: counts of 40, 55 and 55 for levels 1
    // to 3 give level 2.
    if (n > most) most = n, busiest = level;
    engine::SceneManager::LoadScene("Lobby");
    game.harness->Step(3);
  }
  if (!busiest || !game.player->StartLevelAsTheCardDoes(busiest) || !game.player->WaitRoundReady() ||
      !engine::Camera::main()) {
    state.SkipWithError("the busiest level did not start");
    return;
  }
  const engine::Vector3 eye = engine::Camera::main()->transform()->position();
  std::vector<engine::Vector3> lines;
  // The direction keeps its length, from the eye to the surface's centre: from (0, 1, 0) to (2, 1,
  // 10) it is (2, 0, 10).
  for (auto* c : TargetSurfaces()) lines.push_back(c->bounds().center - eye);
  size_t hits = 0;
  std::vector<double> perLine;
  for (auto _ : state) {
    // Cleared in each iteration, so the median and the worst below come from the last one alone.
    perLine.clear();
    auto all0 = Clock::now();
    for (const auto& dir : lines) {
      constexpr int kReps = 200;
      auto t0 = Clock::now();
      // One cast is short next to the cost of reading the clock, so 200 are timed together: 1.6 ms
      // for them is 1.6 * 1000 / 200 = 8 µs each.
      for (int i = 0; i < kReps; ++i) {
        auto found = engine::Physics::RaycastAll(eye, dir);
        hits += found.size();
        benchmark::DoNotOptimize(found);
      }
      perLine.push_back(Ms(Clock::now() - t0) * 1000.0 / kReps);
    }
    // Seconds per cast over all lines: 12 lines make 2400 casts, and 19.2 ms for them gives 8 µs.
    // The 200 here repeats kReps, which is out of scope, so the two have to change together.
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - all0).count() / double(lines.size() * 200));
  }
  std::sort(perLine.begin(), perLine.end());
  double median = perLine[perLine.size() / 2], worst = perLine.back();
  state.counters["colliders"] = double(most);
  state.counters["median_us"] = median;
  state.counters["worst_us"] = worst;
  state.counters["budget_us"] = kRaycastBudgetUs;
  state.counters["ratio"] = worst / kRaycastBudgetUs;
  roundbench::Report("RaycastAll through the busiest arrangement, costliest line", worst, kRaycastBudgetUs, "us");
  std::printf("round: one shot's RaycastAll through level %d's targets (%zu colliders in the scene) %.2f us median, "
              "%.2f us on the costliest of %zu lines (budget %.0f) %s\n",
              busiest, most, median, worst, lines.size(), kRaycastBudgetUs, Verdict(worst <= kRaycastBudgetUs));
}
BENCHMARK(BM_BusiestArrangementRaycast)->UseManualTime()->Iterations(5)->Unit(benchmark::kMicrosecond);


