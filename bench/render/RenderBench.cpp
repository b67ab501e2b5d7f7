// The desktop renderer's cost: the median frame of the render test scene at 750 x 1334 (budget
// 8 ms) in a real window under Xvfb with Mesa's software GL, and the windowed program's peak
// resident memory (budget 150 MB). LONGSHOT_BENCH_SPLIT=1 also prints the drawing alone and the
// drawing without each of the scene's main objects, to see where a frame goes.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Harness.h"
#include "platform/engine/backend/sdl_gl/SdlGlBackend.h"
#include "platform/engine/backend/sdl_gl/UiRenderer.h"
#include "platform/engine/backend/sdl_gl/GlRenderer.h"
#include "tests/render/SceneRig.h"
#include "tests/render/TestWindow.h"
#include "tests/render/XvfbDisplay.h"

namespace {

// The single benchmark starts a virtual X display, opens a window on it, loads the test scene and
// times harness steps one by one. Each step yields a wall time and a main-thread CPU time, and
// their medians are taken after the loop. The optional split runs after those samples are
// collected, so it cannot disturb them. A failed setup skips the benchmark with an error, while an
// exceeded budget is only printed as OVER.
constexpr double kFrameBudgetMs = 8.0;
constexpr double kMemoryBudgetMb = 150.0;

// Counts only the calling thread's CPU time. Waiting, and work done on other threads, shows up in
// the wall time but not here.
double MainThreadMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1000.0 + double(t.tv_nsec) / 1e6;
}

// This is the process's high-water mark and never falls, so it includes start-up, scene loading
// and the optional split.
double PeakMb() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return double(u.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

void BM_RenderTestFrame(benchmark::State& state) {
  // Declared outside the inner block so that the display outlives the window and harness, on the
  // early returns too.
  rendertest::XvfbDisplay display;
  std::string error;
  if (!display.Start(error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  {
    engine::testing::Harness harness;
    rendertest::TestWindow window;
    if (!window.Open(error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    engine::SdlGlBackend* w = &*window;
    rendertest::SceneRig rig;
    // The rig is wired only if the scene loaded, because || stops at the first failure.
    if (!harness.LoadScene("RenderTest") || !rig.Wire()) {
      state.SkipWithError("the scene RenderTest did not load");
      return;
    }
    harness.Step(30);  // warm caches: uploads, glyphs, particles under way
    std::vector<double> frames, mainThread;
    for (auto _ : state) {
      auto t0 = std::chrono::steady_clock::now();
      const double m0 = MainThreadMs();
      harness.Step(1);
      auto t1 = std::chrono::steady_clock::now();
      mainThread.push_back(MainThreadMs() - m0);
      double s = std::chrono::duration<double>(t1 - t0).count();
      frames.push_back(s * 1000.0);
      state.SetIterationTime(s);
    }
    rendertest::PrintPassCosts(*w, "render:");
    if (std::getenv("LONGSHOT_BENCH_SPLIT")) {
      // Where a frame goes: drawing alone, and drawing plus the copy to the X server.
      std::vector<double> draw;
      for (int i = 0; i < 100; ++i) {
        auto t0 = std::chrono::steady_clock::now();
        w->renderer().RenderFrame(w->pixelWidth(), w->pixelHeight());
        // glFinish blocks until the GL commands have completed; without it the time could cover
        // little more than submitting them.
        glFinish();
        draw.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() * 1000);
      }
      std::sort(draw.begin(), draw.end());
      std::printf("render: drawing alone %.2f ms\n", draw[draw.size() / 2]);
      // Hides one object, times 60 draws and shows it again, so each figure lacks just that object
      // and can be compared with the drawing-alone median. The harness is not stepped, so the
      // scene does not advance. A name that is not found prints nothing.
      auto timeWithout = [&](const char* name) {
        engine::GameObject* go = harness.Find(name);
        if (!go) return;
        go->SetActive(false);
        std::vector<double> t;
        for (int i = 0; i < 60; ++i) {
          auto t0 = std::chrono::steady_clock::now();
          w->renderer().RenderFrame(w->pixelWidth(), w->pixelHeight());
          glFinish();
          t.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() * 1000);
        }
        std::sort(t.begin(), t.end());
        std::printf("render: without %s %.2f ms\n", name, t[t.size() / 2]);
        go->SetActive(true);
      };
      for (const char* name : {"UI", "Ground", "Sparks", "BlobShadow", "Lens", "Glass", "Sphere", "Target"})
        timeWithout(name);
    }
    std::sort(frames.begin(), frames.end());
    // For an even count this takes the upper of the two middle values: with 300 frames, index 150,
    // the 151st smallest. The median keeps a few slow frames from swaying the result.
    double median = frames.empty() ? 0 : frames[frames.size() / 2];
    std::sort(mainThread.begin(), mainThread.end());
    const double mainMedian = mainThread.empty() ? 0 : mainThread[mainThread.size() / 2];
    state.counters["median_ms"] = median;
    state.counters["main_ms"] = mainMedian;
    state.counters["budget_ms"] = kFrameBudgetMs;
    // The renderer is reached through the window, so its counters are read before Close.
    state.counters["ui_draws"] = w->renderer().ui().drawCalls();
    state.counters["width"] = w->pixelWidth();
    state.counters["height"] = w->pixelHeight();
    std::printf("render: median frame %.2f ms at %d x %d (budget %.0f ms) %s, %.2f ms main thread\n", median,
                w->pixelWidth(), w->pixelHeight(), kFrameBudgetMs, median <= kFrameBudgetMs ? "within" : "OVER",
                mainMedian);
    window.Close();
  }
  double peak = PeakMb();
  state.counters["peak_MB"] = peak;
  state.counters["budget_MB"] = kMemoryBudgetMb;
  std::printf("render: peak memory %.1f MB (budget %.0f MB) %s\n", peak, kMemoryBudgetMb,
              peak <= kMemoryBudgetMb ? "within" : "OVER");
}
BENCHMARK(BM_RenderTestFrame)->UseManualTime()->Iterations(300)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
