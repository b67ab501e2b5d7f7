// A rendered frame of level 1 in a real 750 x 1334 window under Xvfb with Mesa's software GL: the
// range at rest (budget 10 ms median) and the scoped aim (14 ms), where the scope camera draws the
// range into the lens texture and the scene camera, hidden behind the scope's surround, draws only
// its sky; and the computer's scoped turn in a duel (12 ms). The render test scene is measured in
// the same run, on the same machine load, for scale. Also the windowed peak memory through the
// level (160 MB), taken before the render test scene.
// Each of the five level scenes at rest with its targets (its busiest within 10 ms median).
// LONGSHOT_BENCH_SPLIT=1 also prints each view's frame without each of the level's main groups.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/cloud/App.h"
#include "platform/cloud/Auth.h"
#include "platform/cloud/Database.h"
#include "platform/cloud/RemoteConfig.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Harness.h"
#include "platform/engine/Input.h"
#include "platform/engine/MainThread.h"
#include "platform/engine/Transform.h"
#include "platform/engine/backend/sdl_gl/SdlGlBackend.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/ui/TestPointer.h"
#include "round/CircleHitTarget.h"
#include "data/GamePlayData.h"
#include "match/RoundBasePlayerData.h"
#include "platform/engine/Math.h"
#include "platform/engine/render/Camera.h"
#include "round/GameManager.h"
#include "round/GunFireControl.h"
#include "round/LocalPlayer.h"
#include "tests/render/SceneRig.h"
#include "tests/render/DrawList.h"
#include "tests/render/TestWindow.h"
#include "tests/render/XvfbDisplay.h"
#include "tests/round/driver/ScriptedPlayer.h"
#include "bench/round/Budgets.h"

namespace {

constexpr double kSceneBudgetMs = 10;
constexpr double kRangeBudgetMs = 10, kScopedBudgetMs = 14, kDuelBudgetMs = 12, kPeakBudgetMb = 160;

// Kilobytes on Linux, so 163840 becomes 160.0. The figure never falls again within the process, so
// a reading taken after the render test scene would include that scene, and any reading includes
// whatever ran before it in the same process.
double PeakMb() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return double(u.ru_maxrss) / 1024.0;
}

const char* Verdict(bool ok) { return ok ? "within" : "OVER"; }

/// Where a frame goes: the median frame with each of the level's main groups switched off in turn.
void Split(engine::testing::Harness& h, const char* view) {
  // The pass costs need the GL backend itself, so under another backend the cast gives null and
  // only they are left out. This part and the draw list are printed on each call; the
  // group-by-group timing below only when the variable is set, whatever its value.
  if (auto* w = dynamic_cast<engine::SdlGlBackend*>(engine::Engine::Get().backend()))
    rendertest::PrintPassCosts(*w, (std::string("round: ") + view).c_str());
  rendertest::PrintDrawList((std::string("round: ") + view).c_str(), 750, 1334);
  if (!std::getenv("LONGSHOT_BENCH_SPLIT")) return;
  // The base for the comparison: a whole frame of 9.0 ms against 6.5 ms without a group puts that
  // group's share at about 2.5 ms. The median of 60 frames keeps a single slow frame from deciding
  // it.
  rendertest::FrameCost all = rendertest::MedianFrame(h, 60);
  std::printf("round: %s whole frame %.2f ms, %.2f ms of processor time, %.2f ms main thread\n", view, all.wallMs,
              all.cpuMs, all.mainMs);
  for (const char* name : {"Scenery", "LandMarks", "Ground", "Backstop", "FiringPoint", "stand01_circle(Clone)",
                           "CurrentWeaponParent", "UIGameController", "SniperMask", "Scope", "LocalSniperTop", "Shadow0"}) {
    engine::GameObject* go = engine::GameObject::Find(name);
    // A name missing from this level or already off is passed over. Without the second test, the
    // SetActive(true) below would switch on a group that the view itself keeps off.
    if (!go || !go->activeSelf()) continue;
    go->SetActive(false);
    rendertest::FrameCost without = rendertest::MedianFrame(h, 60);
    std::printf("round: %s without %s %.2f ms, %.2f ms of processor time, %.2f ms main thread\n", view, name,
                without.wallMs, without.cpuMs, without.mainMs);
    // Back on before the next name, so that each figure lacks one group only and the view is left
    // as it was found.
    go->SetActive(true);
  }
}

/// The cloud stand-ins and the main-thread queue as a new run finds them, on a local network.
void FreshServices() {
  // These sit behind static calls and outlast a harness, so each benchmark here calls this before
  // it builds its own, once for each iteration.
  cloud::Database::ResetDefaultInstance();
  cloud::Auth::DefaultInstance().Reset();
  cloud::App::Reset();
  cloud::RemoteConfig::DefaultInstance().Reset();
  engine::MainThread::Clear();
  engine::Application::SetReachabilityOverride(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
}

/// The median frame of the render test scene, measured for scale on the same machine load; 0 with
/// `error` set when it cannot be drawn.
rendertest::FrameCost RenderTestScene(std::string& error) {
  // Brings its own harness and window, both gone again on return. A scene that loads but can't be
  // wired counts as not loaded; the empty FrameCost returned with `error` has a wallMs of 0, by
  // which callers know the failure.
  engine::testing::Harness h;
  rendertest::TestWindow window;
  if (!window.Open(error)) return {};
  rendertest::SceneRig rig;
  if (h.LoadScene("RenderTest") && rig.Wire()) return rendertest::MedianFrame(h, 150);
  error = "the scene RenderTest did not load";
  return {};
}

// Measures level 1 twice within one round, first at rest and then with the pointer held down to
// aim, and after that the render test scene in a window of its own. The budgets apply to
// wall-clock medians; processor and main-thread time go beside them without one.
void BM_RenderedRoundFrame(benchmark::State& state) {
  rendertest::XvfbDisplay display;
  std::string error;
  if (!display.Start(error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  double peak = 0;
  for (auto _ : state) {
    rendertest::FrameCost scale, range, scoped;
    {
      // This inner block ends the level's player, window and harness before the render test scene
      // opens its own. `range` and `scoped` are declared outside so that they survive it.
      FreshServices();
      engine::testing::Harness h;
      rendertest::TestWindow window;
      if (!window.Open(error)) {
        state.SkipWithError(error.c_str());
        return;
      }
      roundtest::ScriptedPlayer player(h);
      if (!player.ReachLobby() || !player.StartLevelAsTheCardDoes(1) || !player.WaitRoundReady()) {
        state.SkipWithError("level 1 did not start");
        return;
      }
      range = rendertest::MedianFrame(h, 150);
      Split(h, "range");
      // The pointer stays down through the measurement and its split and is lifted only after
      // both, so the scoped frames are all taken with the aim held.
      engine::ui::TestPointer::Down(roundtest::ScriptedPlayer::AimingAreaPoint());
      player.StepUntil([&] { return player.game()->_isCanFire; }, 3, "the aim");
      player.AimAt(player.Ring()->circleTransform->position());
      scoped = rendertest::MedianFrame(h, 150);
      Split(h, "scoped");
      engine::ui::TestPointer::Up(roundtest::ScriptedPlayer::AimingAreaPoint());
      player.WaitNextShot();
    }
    // The windowed peak through the level, before the render test scene adds its own.
    peak = PeakMb();
    scale = RenderTestScene(error);
    // Also guards the divisions below, where the test scene's time is the divisor: a range at 9 ms
    // and a test scene at 6 ms print as 1.50 times.
    if (scale.wallMs <= 0) {
      state.SkipWithError(error.c_str());
      return;
    }
    // The benchmark's own time and its ratio stand for the range alone; the scoped aim is judged
    // through its counters and the summary.
    state.SetIterationTime(range.wallMs / 1000.0);
    state.counters["rendertest_ms"] = scale.wallMs;
    state.counters["range_ms"] = range.wallMs;
    state.counters["scoped_ms"] = scoped.wallMs;
    state.counters["range_cpu_ms"] = range.cpuMs;
    state.counters["scoped_cpu_ms"] = scoped.cpuMs;
    state.counters["range_main_ms"] = range.mainMs;
    state.counters["scoped_main_ms"] = scoped.mainMs;
    state.counters["budget_range_ms"] = kRangeBudgetMs;
    state.counters["budget_scoped_ms"] = kScopedBudgetMs;
    state.counters["ratio"] = range.wallMs / kRangeBudgetMs;
    roundbench::Report("rendered frame of the range, median (750 x 1334, Xvfb)", range.wallMs, kRangeBudgetMs, "ms");
    roundbench::Report("rendered frame of the scoped aim, median", scoped.wallMs, kScopedBudgetMs, "ms");
    std::printf("round: render test scene %.2f ms median (for scale: the range is %.2f times it, the scoped aim %.2f)\n",
                scale.wallMs, range.wallMs / scale.wallMs, scoped.wallMs / scale.wallMs);
    std::printf("round: rendered range %.2f ms median (budget %.0f) %s, scoped aim %.2f ms median (budget %.0f) %s\n",
                range.wallMs, kRangeBudgetMs, Verdict(range.wallMs <= kRangeBudgetMs), scoped.wallMs, kScopedBudgetMs,
                Verdict(scoped.wallMs <= kScopedBudgetMs));
    std::printf("round: processor time per frame: render test scene %.2f ms, range %.2f ms, scoped aim %.2f ms\n",
                scale.cpuMs, range.cpuMs, scoped.cpuMs);
    std::printf("round: main thread per frame: render test scene %.2f ms, range %.2f ms, scoped aim %.2f ms\n",
                scale.mainMs, range.mainMs, scoped.mainMs);
  }
  state.counters["peak_MB"] = peak;
  state.counters["budget_peak_MB"] = kPeakBudgetMb;
  roundbench::Report("windowed peak memory through a level", peak, kPeakBudgetMb, "MB");
  std::printf("round: windowed peak memory %.1f MB (budget %.0f) %s\n", peak, kPeakBudgetMb, Verdict(peak <= kPeakBudgetMb));
}
BENCHMARK(BM_RenderedRoundFrame)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

/// The computer's scoped turn in a duel on the first card: both rigs, the duel bar and its timer.
void BM_RenderedDuelFrame(benchmark::State& state) {
  rendertest::XvfbDisplay display;
  std::string error;
  if (!display.Start(error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  for (auto _ : state) {
    FreshServices();
    engine::testing::Harness h;
    rendertest::TestWindow window;
    if (!window.Open(error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    roundtest::ScriptedPlayer player(h);
    auto recorded = std::make_shared<RoundBasePlayerData>();
    recorded->SetValue("Sharpshooter", "", {9, 9, 9}, 500);
    // Each step runs only if the ones before it worked, so one flag tells at the end whether a
    // duel is under way. The coins are set after the lobby is reached and before the duel starts.
    bool started = player.ReachLobby();
    GamePlayData::Instance().SetCurrentCoinNum(50000);
    // Makes the random draws from here on start the same in each run.
    engine::Random::InitState(3);
    started = started && player.StartDuel(1, recorded) && player.WaitDuelReady();
    GameManager* gm = started ? player.game() : nullptr;
    // If the player has the first turn, one shot has to be taken to pass the turn on to the
    // computer, whose view is the one measured; otherwise the wait for its scope can begin at
    // once.
    if (gm && gm->_nowPlayPlayer == gm->selfPlayer) {
      bool ended = false;
      started = player.WaitPlayersTurn(ended) && player.DuelShot(10);
    }
    GunFireControl* gun = started ? gm->networkPlayer->gunFireInstance.get() : nullptr;
    // The camera is tested for existence before it is asked whether it is enabled, as it may not
    // be there yet when the wait begins.
    if (!gun || !player.StepUntil([&] { return gun->_gunScoperViewCamera && gun->_gunScoperViewCamera->enabled(); }, 12,
                                  "the computer's scope")) {
      state.SkipWithError("the computer's scoped turn did not come");
      return;
    }
    rendertest::FrameCost duel = rendertest::MedianFrame(h, 150);
    rendertest::PrintPassCosts(*window, "round: duel");
    rendertest::PrintDrawList("round: duel", 750, 1334);
    window.Close();
    state.SetIterationTime(duel.wallMs / 1000.0);
    state.counters["duel_ms"] = duel.wallMs;
    state.counters["duel_cpu_ms"] = duel.cpuMs;
    state.counters["duel_main_ms"] = duel.mainMs;
    state.counters["budget_duel_ms"] = kDuelBudgetMs;
    state.counters["ratio"] = duel.wallMs / kDuelBudgetMs;
    roundbench::Report("rendered frame of the computer's scoped duel turn, median", duel.wallMs, kDuelBudgetMs, "ms");
    std::printf("round: rendered duel frame (the opponent's scoped turn) %.2f ms median (budget %.0f) %s, %.2f ms of "
                "processor time, %.2f ms main thread\n",
                duel.wallMs, kDuelBudgetMs, Verdict(duel.wallMs <= kDuelBudgetMs), duel.cpuMs, duel.mainMs);
  }
}
BENCHMARK(BM_RenderedDuelFrame)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

/// Each level scene at rest with its own targets: the levels the scene screenshots show.
void BM_RenderedLevelScenes(benchmark::State& state) {
  rendertest::XvfbDisplay display;
  std::string error;
  if (!display.Start(error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  // The level decides which scene is loaded; the name beside it only labels the output and the
  // counters and isn't compared with what was loaded. The two have to be changed together.
  const struct {
    int level;
    const char* scene;
  } scenes[] = {{4, "Scene1"}, {22, "Scene5"}, {25, "Scene3"}, {41, "Scene18"}, {51, "Scene64"}};
  for (auto _ : state) {
    FreshServices();
    engine::testing::Harness h;
    rendertest::TestWindow window;
    if (!window.Open(error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    roundtest::ScriptedPlayer player(h);
    if (!player.ReachLobby()) {
      state.SkipWithError("the lobby was not reached");
      return;
    }
    double busiest = 0;
    const char* busiestScene = "";
    for (const auto& s : scenes) {
      if (!player.StartLevelAsTheCardDoes(s.level) || !player.WaitRoundReady()) {
        state.SkipWithError("a level did not start");
        return;
      }
      const rendertest::FrameCost frame = rendertest::MedianFrame(h, 120);
      const double ms = frame.wallMs, cpu = frame.cpuMs;
      // Comes after the median, so the groups it switches off and on again don't disturb the
      // figure.
      Split(h, s.scene);
      std::printf("round: rendered %s (level %d) %.2f ms median, %.2f ms of processor time, %.2f ms main thread\n",
                  s.scene, s.level, ms, cpu, frame.mainMs);
      state.counters[std::string(s.scene) + "_main_ms"] = frame.mainMs;
      state.counters[std::string(s.scene) + "_ms"] = ms;
      // Keeps the highest median and its scene; a tie stays with the earlier one. Medians of 7.2,
      // 9.1 and 8.0 ms for the first three leave 9.1 and Scene5.
      if (ms > busiest) busiest = ms, busiestScene = s.scene;
      engine::SceneManager::LoadScene("Lobby");
      h.Step(3);
    }
    window.Close();
    const rendertest::FrameCost scaleFrame = RenderTestScene(error);
    const double scale = scaleFrame.wallMs;
    // Here the test scene is for scale only: when it fails, just its line is missing and the
    // budget is still judged, whereas BM_RenderedRoundFrame gives up.
    if (scale > 0)
      std::printf("round: render test scene %.2f ms median, %.2f ms main thread (for scale: the busiest scene is %.2f "
                  "times it)\n",
                  scale, scaleFrame.mainMs, busiest / scale);
    state.SetIterationTime(busiest / 1000.0);
    state.counters["busiest_ms"] = busiest;
    state.counters["budget_ms"] = kSceneBudgetMs;
    state.counters["ratio"] = busiest / kSceneBudgetMs;
    // The summary line carries the scene's name, so its text changes when another scene becomes
    // the busiest.
    roundbench::Report(std::string("rendered frame of the busiest scene (") + busiestScene + "), median", busiest,
                       kSceneBudgetMs, "ms");
    std::printf("round: rendered frame of the busiest scene (%s) %.2f ms median (budget %.0f) %s\n", busiestScene, busiest,
                kSceneBudgetMs, Verdict(busiest <= kSceneBudgetMs));
  }
}
BENCHMARK(BM_RenderedLevelScenes)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace


