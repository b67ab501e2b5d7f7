// The targets' costs headless: the worst frame while a shot bottle breaks into its thirty pieces
// (budget 2 ms, from the shot until the pieces are gone), and a shot's RaycastAll through the
// busiest arrangement, level 22's twenty bottles and barrels (20 µs a cast).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "bench/round/Budgets.h"
#include "platform/cloud/App.h"
#include "platform/cloud/Auth.h"
#include "platform/cloud/Database.h"
#include "platform/cloud/RemoteConfig.h"
#include "platform/engine/Application.h"
#include "platform/engine/Harness.h"
#include "platform/engine/Input.h"
#include "platform/engine/MainThread.h"
#include "platform/engine/Objects.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/render/Camera.h"
#include "round/GameManager.h"
#include "round/HitTarget.h"
#include "round/HitTagetModelType.h"
#include "tests/round/driver/ScriptedPlayer.h"

namespace {

// Both limits are inclusive, since the closing lines compare with <=. Each ratio counter is
// measured over budget, so a worst frame of 1.5 ms gives 0.75 and anything above 1 is over.
constexpr double kFractureWorstBudgetMs = 2, kRaycastBudgetUs = 20;

using Clock = std::chrono::steady_clock;

// Brings one level to the point where its round can be played. The player is built on the harness
// and declared after it, so it is destroyed first; keep that member order.
struct Level {
  explicit Level(int level) {
    roundbench::FreshServices();
    harness = std::make_unique<engine::testing::Harness>();
    engine::Input::SetScreenSize(750, 1334);
    player = std::make_unique<roundtest::ScriptedPlayer>(*harness);
    // Each step needs the one before it, and && stops at the first failure. `ok` then stays false,
    // and callers must check it before relying on the level.
    ok = player->ReachLobby() && player->StartLevelAsTheCardDoes(level) && player->WaitRoundReady();
  }
  std::unique_ptr<engine::testing::Harness> harness;
  std::unique_ptr<roundtest::ScriptedPlayer> player;
  bool ok = false;
};

/// The tagged surfaces of `kind` targets still standing, nearest the range's middle first.
std::vector<engine::Collider*> Surfaces(HitTagetModelType kind) {
  std::vector<engine::Collider*> out;
  for (HitTarget* t : engine::FindObjectsOfType<HitTarget>())
    if (t->hitModelType() == kind)
      for (auto* c : t->GetComponentsInChildren<engine::Collider>())
        if (c->CompareTag("SniperTarget") && c->gameObject()->activeInHierarchy()) out.push_back(c);
  // Distance is the absolute x of the bounds' centre, so -0.2 comes before 1.0. Targets at equal
  // distance may come out in either order.
  std::sort(out.begin(), out.end(),
            [](auto* a, auto* b) { return std::fabs(a->bounds().center.x) < std::fabs(b->bounds().center.x); });
  return out;
}

void BM_BottleFractureFrame(benchmark::State& state) {
  for (auto _ : state) {
    // The level starts inside the loop but outside the timed steps, so its loading never counts as
    // a frame.
    Level level(9);
    // A failed start becomes an empty list, so the one check below covers both cases.
    auto bottles = level.ok ? Surfaces(HitTagetModelType::Beer) : std::vector<engine::Collider*>{};
    if (bottles.empty()) {
      state.SkipWithError("level 9 did not start with its bottles");
      return;
    }
    std::vector<double> frames;
    // Stands in for the player's frame step, timing each harness step separately so that a single
    // slow frame is not averaged away.
    level.player->frame = [&] {
      auto t0 = Clock::now();
      level.harness->Step();
      frames.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    };
    // A bottle of the front row, aimed a little above its middle, as a player would.
    engine::Collider* front = nullptr;
    // The list is sorted from the middle outwards, so the first bottle near enough in z is also
    // the most central of that row.
    for (engine::Collider* b : bottles)
      if (b->transform()->position().z <= 20.5f) {
        front = b;
        break;
      }
    bool shot = front && bool(level.player->ShootAt(front->bounds().center + engine::Vector3(0, 0.3f, 0), front));
    // The extra half second lets the frames that remove the pieces be measured too.
    level.player->Wait(3.5);  // the pieces live 3 s
    // The hook refers to `frames`, which is destroyed before `level`, so it must not outlive this
    // point.
    level.player->frame = nullptr;
    if (!shot || frames.empty()) {
      state.SkipWithError("the bottle was not shot");
      return;
    }
    double worst = *std::max_element(frames.begin(), frames.end());
    // The library expects seconds: 1.5 ms is passed as 0.0015.
    state.SetIterationTime(worst / 1000.0);
    state.counters["worst_ms"] = worst;
    state.counters["budget_ms"] = kFractureWorstBudgetMs;
    state.counters["ratio"] = worst / kFractureWorstBudgetMs;
    roundbench::Report("worst frame while a bottle breaks (30 pieces)", worst, kFractureWorstBudgetMs, "ms");
    std::printf("round: worst frame from the shot to the bottle's pieces gone %.3f ms over %zu frames (budget %.0f) %s\n",
                worst, frames.size(), kFractureWorstBudgetMs, worst <= kFractureWorstBudgetMs ? "within" : "OVER");
  }
}
// One iteration, because each would start the level again; the reported time is the worst frame
// handed over above.
BENCHMARK(BM_BottleFractureFrame)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_RaycastThroughTheBusiestArrangement(benchmark::State& state) {
  Level level(22);
  std::vector<engine::Vector3> aims;
  for (auto kind : {HitTagetModelType::Beer, HitTagetModelType::Explosion})
    for (engine::Collider* c : Surfaces(kind)) aims.push_back(c->bounds().center);
  // A level that failed to start leaves this null, so the check below rejects it even if some aims
  // were found.
  engine::Camera* eye = level.ok ? engine::Camera::main() : nullptr;
  if (aims.empty() || !eye) {
    state.SkipWithError("level 22 did not start with its targets");
    return;
  }
  const engine::Vector3 from = eye->transform()->position();
  // Directions are worked out before the clock starts, leaving only the casts in the timed loop.
  std::vector<engine::Vector3> dirs;
  for (const auto& p : aims) dirs.push_back(engine::vec::Normalize(p - from));
  for (auto _ : state) {
    // Enough casts to make clock overhead negligible. They take the directions in turn: with 20 of
    // them, each is cast 1,000 times.
    constexpr int kCasts = 20000;
    std::size_t hits = 0;
    auto t0 = Clock::now();
    for (int i = 0; i < kCasts; ++i) {
      auto r = engine::Physics::RaycastAll(from, dirs[std::size_t(i) % dirs.size()]);
      hits += r.size();
      // Keeps the compiler from discarding a cast whose result is otherwise barely used.
      benchmark::DoNotOptimize(r.data());
    }
    // The mean of the whole loop, including releasing each result: 400 ms in total would be 20 us
    // a cast, just within budget.
    double us = std::chrono::duration<double, std::micro>(Clock::now() - t0).count() / kCasts;
    // The time of one cast, not of the loop, so the library's own column also reads per cast.
    state.SetIterationTime(us / 1e6);
    state.counters["us_per_cast"] = us;
    state.counters["hits_per_cast"] = double(hits) / kCasts;
    state.counters["budget_us"] = kRaycastBudgetUs;
    state.counters["ratio"] = us / kRaycastBudgetUs;
    roundbench::Report("RaycastAll through the busiest arrangement (level 22), mean", us, kRaycastBudgetUs, "us");
    std::printf("round: a shot's RaycastAll through level 22's %zu targets %.2f us a cast, %.1f hits (budget %.0f) %s\n",
                dirs.size(), us, double(hits) / kCasts, kRaycastBudgetUs, us <= kRaycastBudgetUs ? "within" : "OVER");
  }
}
BENCHMARK(BM_RaycastThroughTheBusiestArrangement)->UseManualTime()->Iterations(1)->Unit(benchmark::kMicrosecond);

}  // namespace
