// A rendered frame of the range in a real 750 x 1334 window under Xvfb with Mesa's software GL:
// level 1 at rest, and the aim through the red-dot sight, whose camera draws the range a second
// time into the lens texture (budget 8 ms median for both). The render test scene is measured in
// the same run, on the same machine load, for scale. LONGSHOT_BENCH_SPLIT=1 also prints the aim's
// frame without each of the level's main groups.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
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
#include "platform/engine/ui/TestPointer.h"
#include "tests/legacy/driver/RangePlayer.h"
#include "tests/render/DrawList.h"
#include "tests/render/SceneRig.h"
#include "tests/render/TestWindow.h"
#include "tests/render/XvfbDisplay.h"

namespace {

constexpr double kBudgetMs = 8;

const char* Verdict(bool ok) { return ok ? "within" : "OVER"; }

/// Where the aim's frame goes: its median with each main group switched off in turn, or with each
/// of the objects named in LONGSHOT_BENCH_SPLIT (names or paths, comma-separated) when it is not "1".
void Split(engine::testing::Harness& h) {
  const char* split = std::getenv("LONGSHOT_BENCH_SPLIT");
  if (!split) return;
  std::vector<std::string> names;
  if (std::string_view(split) == "1") {
    names = {"Scenery", "Ground", "FiringPoint", "DistanceMarkers", "Backstop", "UIRoot", "Target", "RedDotCamera", "GunCamera"};
  } else {
    for (std::string_view rest = split; !rest.empty();) {
      const std::size_t comma = rest.find(',');
      names.emplace_back(rest.substr(0, comma));
      rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    }
  }
  rendertest::FrameCost all = rendertest::MedianFrame(h, 60);
  std::printf("range: aim whole frame %.2f ms, %.2f ms of processor time, %.2f ms main thread\n", all.wallMs,
              all.cpuMs, all.mainMs);
  for (const std::string& name : names) {
    engine::GameObject* go = engine::GameObject::Find(name);
    if (!go || !go->activeSelf()) continue;
    go->SetActive(false);
    rendertest::FrameCost without = rendertest::MedianFrame(h, 60);
    std::printf("range: aim without %s %.2f ms, %.2f ms of processor time, %.2f ms main thread\n", name.c_str(),
                without.wallMs, without.cpuMs, without.mainMs);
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
    rendertest::FrameCost scale;
    {
      engine::testing::Harness h;
      rendertest::TestWindow window;
      if (!window.Open(error)) {
        state.SkipWithError(error.c_str());
        return;
      }
      rendertest::SceneRig rig;
      if (!h.LoadScene("RenderTest") || !rig.Wire()) {
        state.SkipWithError("the scene RenderTest did not load");
        return;
      }
      scale = rendertest::MedianFrame(h, 150);
    }
    engine::Clock::Set(engine::DateTime(2024, 3, 4, 9, 0, 0, 0, engine::DateTimeKind::Utc));
    engine::Application::SetReachabilityOverride(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    engine::testing::Harness h;
    rendertest::TestWindow window;
    if (!window.Open(error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    engine::Input::SetScreenSize(750, 1334);
    rangetest::RangePlayer player(h);
    if (!player.Start() || !player.PlayLevel(1)) {
      state.SkipWithError("level 1 did not start");
      return;
    }
    const rendertest::FrameCost rest = rendertest::MedianFrame(h, 150);
    rendertest::PrintPassCosts(*window, "range: rest");
    rendertest::PrintDrawList("range: rest", 750, 1334);
    engine::ui::TestPointer::Down(rangetest::RangePlayer::ViewPoint());
    if (!player.StepUntil([&] { return player.rig()->status == ShootingPlayerController::PlayerStatus::Aim; }, 3, "the aim")) {
      state.SkipWithError("no aim");
      return;
    }
    player.AimAt(player.Target()->transform()->position());
    // Held within the 20 s the aim may last.
    const rendertest::FrameCost aim = rendertest::MedianFrame(h, 150);
    rendertest::PrintPassCosts(*window, "range: aim");
    rendertest::PrintDrawList("range: aim", 750, 1334);
    Split(h);
    engine::ui::TestPointer::Up(rangetest::RangePlayer::ViewPoint());
    window.Close();
    state.SetIterationTime(aim.wallMs / 1000.0);
    state.counters["rendertest_ms"] = scale.wallMs;
    state.counters["rest_ms"] = rest.wallMs;
    state.counters["red_dot_aim_ms"] = aim.wallMs;
    state.counters["rest_cpu_ms"] = rest.cpuMs;
    state.counters["red_dot_aim_cpu_ms"] = aim.cpuMs;
    state.counters["rest_main_ms"] = rest.mainMs;
    state.counters["red_dot_aim_main_ms"] = aim.mainMs;
    state.counters["budget_ms"] = kBudgetMs;
    std::printf("range: render test scene %.2f ms median (for scale)\n", scale.wallMs);
    std::printf("range: rendered level at rest %.2f ms median (budget %.0f) %s, aim through the red dot %.2f ms median (budget %.0f) %s\n",
                rest.wallMs, kBudgetMs, Verdict(rest.wallMs <= kBudgetMs), aim.wallMs, kBudgetMs,
                Verdict(aim.wallMs <= kBudgetMs));
    std::printf("range: processor time per frame: render test scene %.2f ms, at rest %.2f ms, aim %.2f ms\n",
                scale.cpuMs, rest.cpuMs, aim.cpuMs);
    std::printf("range: main thread per frame: render test scene %.2f ms, at rest %.2f ms, aim %.2f ms\n",
                scale.mainMs, rest.mainMs, aim.mainMs);
  }
}
BENCHMARK(BM_RenderedRangeFrame)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
