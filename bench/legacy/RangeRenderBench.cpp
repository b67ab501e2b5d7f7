// A rendered frame of the range in a real 750 x 1334 window under Xvfb with Mesa's software GL:
// level 1 at rest, and the aim through the red-dot sight, whose camera draws the range a second
// time into the lens texture (budget 8 ms median for both). The render test scene is measured in
// the same run, on the same machine load, for scale. LONGSHOT_BENCH_SPLIT=1 also prints the aim's
// frame without each of the level's main groups.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "legacy/ShootingPlayerController.h"
#include "legacy/ShootingTarget.h"
#include "platform/engine/Application.h"
#include "platform/engine/DateTime.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Harness.h"
#include "platform/engine/Input.h"
#include "platform/engine/Transform.h"
#include "platform/engine/backend/sdl_gl/SdlGlBackend.h"
#include "platform/engine/ui/TestPointer.h"
#include "tests/legacy/driver/RangePlayer.h"
#include "tests/render/SceneRig.h"
#include "tests/render/XvfbDisplay.h"

namespace {

constexpr double kBudgetMs = 8;

const char* Verdict(bool ok) { return ok ? "within" : "OVER"; }

double MedianFrame(engine::testing::Harness& h, int frames) {
  h.Step(20);  // uploads and caches warm
  std::vector<double> ms;
  for (int i = 0; i < frames; ++i) {
    auto t0 = std::chrono::steady_clock::now();
    h.Step(1);
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  }
  std::sort(ms.begin(), ms.end());
  return ms[ms.size() / 2];
}

std::unique_ptr<engine::SdlGlBackend> Window(std::string& error) {
  engine::SdlGlBackend::Options o;
  o.width = 750;
  o.height = 1334;
  o.audio = false;
  return engine::SdlGlBackend::Create(o, error);
}

/// Where the aim's frame goes: its median with each main group switched off in turn.
void Split(engine::testing::Harness& h) {
  if (!std::getenv("LONGSHOT_BENCH_SPLIT")) return;
  std::printf("range: aim whole frame %.2f ms\n", MedianFrame(h, 60));
  for (const char* name : {"Scenery", "Ground", "FiringPoint", "DistanceMarkers", "Backstop", "UIRoot", "Target", "RedDotCamera", "GunCamera"}) {
    engine::GameObject* go = engine::GameObject::Find(name);
    if (!go || !go->activeSelf()) continue;
    go->SetActive(false);
    std::printf("range: aim without %s %.2f ms\n", name, MedianFrame(h, 60));
    go->SetActive(true);
  }
}

void BM_RenderedRangeFrame(benchmark::State& state) {
  rendertest::XvfbDisplay display;
  std::string error;
  if (!display.Start(error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  for (auto _ : state) {
    double scale = 0;
    {
      engine::testing::Harness h;
      auto window = Window(error);
      if (!window) {
        state.SkipWithError(error.c_str());
        return;
      }
      engine::Engine::Get().SetBackend(std::move(window));
      rendertest::SceneRig rig;
      if (!h.LoadScene("RenderTest") || !rig.Wire()) {
        state.SkipWithError("the scene RenderTest did not load");
        return;
      }
      scale = MedianFrame(h, 150);
      engine::Engine::Get().SetBackend(nullptr);
    }
    engine::Clock::Set(engine::DateTime(2024, 3, 4, 9, 0, 0, 0, engine::DateTimeKind::Utc));
    engine::Application::SetReachabilityOverride(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    engine::testing::Harness h;
    auto window = Window(error);
    if (!window) {
      state.SkipWithError(error.c_str());
      return;
    }
    engine::Engine::Get().SetBackend(std::move(window));
    engine::Input::SetScreenSize(750, 1334);
    rangetest::RangePlayer player(h);
    if (!player.Start() || !player.PlayLevel(1)) {
      state.SkipWithError("level 1 did not start");
      return;
    }
    const double rest = MedianFrame(h, 150);
    engine::ui::TestPointer::Down(rangetest::RangePlayer::ViewPoint());
    if (!player.StepUntil([&] { return player.rig()->status == ShootingPlayerController::PlayerStatus::Aim; }, 3, "the aim")) {
      state.SkipWithError("no aim");
      return;
    }
    player.AimAt(player.Target()->transform()->position());
    // Held within the 20 s the aim may last.
    const double aim = MedianFrame(h, 150);
    Split(h);
    engine::ui::TestPointer::Up(rangetest::RangePlayer::ViewPoint());
    engine::Engine::Get().SetBackend(nullptr);
    state.SetIterationTime(aim / 1000.0);
    state.counters["rendertest_ms"] = scale;
    state.counters["rest_ms"] = rest;
    state.counters["red_dot_aim_ms"] = aim;
    state.counters["budget_ms"] = kBudgetMs;
    std::printf("range: render test scene %.2f ms median (for scale)\n", scale);
    std::printf("range: rendered level at rest %.2f ms median (budget %.0f) %s, aim through the red dot %.2f ms median (budget %.0f) %s\n",
                rest, kBudgetMs, Verdict(rest <= kBudgetMs), aim, kBudgetMs, Verdict(aim <= kBudgetMs));
  }
}
BENCHMARK(BM_RenderedRangeFrame)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
