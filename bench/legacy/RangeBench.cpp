// The range's costs headless, with the scripted player: a level's frame (budget 0.1 ms mean) over
// level 1 shot to its end and over a whole battle against the computer, and the build of the
// numbered ring mesh (10 bands of 36 segments with their labels, 0.2 ms), with the live objects
// after the level so that a hundred levels in a row do not grow.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <numeric>
#include <vector>

#include "legacy/GameController.h"
#include "legacy/RoundTargetRenderer.h"
#include "legacy/ShootingTarget.h"
#include "platform/engine/Application.h"
#include "platform/engine/DateTime.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Harness.h"
#include "platform/engine/Input.h"
#include "platform/engine/Objects.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/World.h"
#include "tests/legacy/driver/RangePlayer.h"

namespace {

constexpr double kFrameBudgetMs = 0.1, kRingMeshBudgetMs = 0.2;

using Clock = std::chrono::steady_clock;
double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }
const char* Verdict(bool ok) { return ok ? "within" : "OVER"; }

/// A fresh range in its level list.
struct Range {
  // The clock and the network state are fixed before the harness and the player exist, so each run
  // starts on the same date and online. A failed start does not throw: it prints its message and
  // leaves ok false, which callers test before they play.
  Range() {
    engine::Clock::Set(engine::DateTime(2024, 3, 4, 9, 0, 0, 0, engine::DateTimeKind::Utc));
    engine::Application::SetReachabilityOverride(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    harness = std::make_unique<engine::testing::Harness>();
    engine::Input::SetScreenSize(750, 1334);
    player = std::make_unique<rangetest::RangePlayer>(*harness);
    auto started = player->Start();
    if (!started) std::printf("range: %s\n", started.message());
    ok = bool(started);
  }
  /// Level 1 shot to three stars (four bullseyes), back in the list; every frame timed when asked.
  bool PlayLevelOne(std::vector<double>* frames) {
    if (auto r = player->PlayLevel(1); !r) {
      std::printf("range: %s\n", r.message());
      return false;
    }
    // The hook is set only after PlayLevel has returned, so loading the level is not among the
    // timed frames. It has to step the harness itself, and the clock is read right around that
    // step, which leaves the player's own work between frames out.
    if (frames)
      player->frame = [&] {
        auto t0 = Clock::now();
        harness->Step();
        frames->push_back(Ms(Clock::now() - t0));
      };
    bool shot = true;
    // The first shot that fails ends the loop, and its message is printed.
    for (int i = 0; i < 4 && shot; ++i)
      if (auto r = player->ShootRing(10); !r) {
        std::printf("range: %s\n", r.message());
        shot = false;
      }
    // Cleared before any return below, because the lambda refers to this call's parameter and
    // would dangle once the call ends.
    player->frame = nullptr;
    if (!shot || !player->LevelOver()) {
      std::printf("range: level 1 was not over after four bullseyes\n");
      return false;
    }
    // The way back to the list runs without the hook, so these frames are not timed either.
    engine::SceneManager::LoadScene("Level");
    auto back = player->WaitLevelList();
    if (!back) std::printf("range: %s\n", back.message());
    return bool(back);
  }
  // Declared before the player, which is built on a reference to it: members are destroyed in
  // reverse order, so the player goes first.
  std::unique_ptr<engine::testing::Harness> harness;
  std::unique_ptr<rangetest::RangePlayer> player;
  bool ok = false;
};

// The frames must not be empty, since the mean divides by their number and the worst is read
// through max_element; both callers check this first. The iteration time is the mean frame and not
// the length of the level, and it is given in seconds: a mean of 0.05 ms is set as 0.00005.
void Report(benchmark::State& state, const char* what, const std::vector<double>& frames) {
  const double mean = std::accumulate(frames.begin(), frames.end(), 0.0) / double(frames.size());
  const double worst = *std::max_element(frames.begin(), frames.end());
  state.SetIterationTime(mean / 1000.0);
  state.counters["frames"] = double(frames.size());
  state.counters["mean_ms"] = mean;
  state.counters["worst_ms"] = worst;
  state.counters["budget_mean_ms"] = kFrameBudgetMs;
  std::printf("range: headless frame of %s %.4f ms mean (budget %.1f) %s, %.3f ms worst, over %zu frames\n", what, mean,
              kFrameBudgetMs, Verdict(mean <= kFrameBudgetMs), worst, frames.size());
}

void BM_HeadlessBulletLevelFrame(benchmark::State& state) {
  for (auto _ : state) {
    Range range;
    std::vector<double> frames;
    // The first level reads the range's resources once; the second is the one a player plays on.
    if (!range.ok || !range.PlayLevelOne(nullptr) || !range.PlayLevelOne(&frames) || frames.empty()) {
      state.SkipWithError("level 1 did not play");
      return;
    }
    Report(state, "a bullet level", frames);
    // A hundred levels more: the live objects after each stay what they were after the second.
    const std::size_t live = engine::World::Get().objectCount();
    // Starting from the live count means the peak can only equal or exceed it, so equality at the
    // end shows that no later level left more objects.
    std::size_t most = live;
    for (int i = 0; i < 100; ++i) {
      if (!range.PlayLevelOne(nullptr)) {
        state.SkipWithError("a later level did not play");
        return;
      }
      // Taken after every level, so a rise is kept even if a later level drops back.
      most = std::max(most, engine::World::Get().objectCount());
    }
    state.counters["live_objects"] = double(live);
    state.counters["most_live_objects_100_levels"] = double(most);
    std::printf("range: live objects in the list after a level %zu, at most %zu over 100 levels more (growth %s)\n", live,
                most, most == live ? "none" : "FOUND");
  }
}
// One iteration already holds all the levels, and the time reported is the one set in Report, not
// the time the loop took.
BENCHMARK(BM_HeadlessBulletLevelFrame)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_HeadlessBattleFrame(benchmark::State& state) {
  for (auto _ : state) {
    Range range;
    std::vector<double> frames;
    // The steps run from left to right and each needs the one before it; the first that fails ends
    // the chain and skips the benchmark. Level 1 is played untimed beforehand, as in the bullet
    // level's benchmark.
    if (!range.ok || !range.PlayLevelOne(nullptr) || !range.player->OpenTab("BattleTab") || !range.player->Click("Fight") ||
        !range.player->StepUntil([] { return GameController::instance() != nullptr; }, 8, "the battle") ||
        !range.player->WaitLevelReady()) {
      state.SkipWithError("the battle did not start");
      return;
    }
    // Set once the battle is ready, so opening the tab and waiting for the fight are not counted.
    range.player->frame = [&] {
      auto t0 = Clock::now();
      range.harness->Step();
      frames.push_back(Ms(Clock::now() - t0));
    };
    // The number of shots is not fixed. A failed shot breaks out, and the LevelOver test below
    // then tells a finished battle from one cut short.
    while (!range.player->LevelOver())
      if (!range.player->ShootRing(12)) break;
    range.player->frame = nullptr;
    if (!range.player->LevelOver() || frames.empty()) {
      state.SkipWithError("the battle did not end");
      return;
    }
    Report(state, "a battle", frames);
  }
}
BENCHMARK(BM_HeadlessBattleFrame)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_RingMeshBuild(benchmark::State& state) {
  Range range;
  auto* go = engine::Instantiate(engine::Resources::Load<engine::GameObject>("Range/Targets/RingTarget"));
  ShootingTarget* target = go ? go->GetComponent<ShootingTarget>() : nullptr;
  // The budget is stated for ten bands, so a target with another number of rings is refused rather
  // than measured.
  if (!target || !target->roundTargetRenderer() || target->ringCount() != 10) {
    state.SkipWithError("no ring target of 10 bands");
    return;
  }
  // Set before the first build, so that every timed mesh has 10 x 36 = 360 segments.
  target->sampling = 36;
  std::vector<double> builds;
  for (auto _ : state) {
    auto t0 = Clock::now();
    target->roundTargetRenderer()->RestMesh(target);
    const double ms = Ms(Clock::now() - t0);
    builds.push_back(ms);
    state.SetIterationTime(ms / 1000.0);
  }
  std::sort(builds.begin(), builds.end());
  // With 200 builds this is element 100 of the sorted times, the upper of the middle two. A few
  // slow builds hardly move it, whereas the time the library reports averages them all.
  const double median = builds[builds.size() / 2];
  state.counters["median_ms"] = median;
  state.counters["budget_ms"] = kRingMeshBudgetMs;
  std::printf("range: ring mesh build (10 bands x 36 segments, labels) %.4f ms median (budget %.1f) %s\n", median,
              kRingMeshBudgetMs, Verdict(median <= kRingMeshBudgetMs));
}
BENCHMARK(BM_RingMeshBuild)->UseManualTime()->Iterations(200)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
