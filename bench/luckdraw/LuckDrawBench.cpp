// One spinning frame of a lucky-draw disc (speed smoothing, turn, stop test). Budget: 0.1 ms.
#include <benchmark/benchmark.h>

#include "economy/LuckDrawSpin.h"

namespace {

void BM_LuckDrawSpinningFrame(benchmark::State& state) {
  LuckDrawSpin spin;
  int slot = 0;
  spin.Begin(slot);
  for (auto _ : state) {
    if (spin.Step(1 / 60.0f)) spin.Begin(slot = (slot + 3) % 8);
    benchmark::DoNotOptimize(spin.angle());
  }
  state.counters["budget_us"] = 100;
}
BENCHMARK(BM_LuckDrawSpinningFrame);

}  // namespace

BENCHMARK_MAIN();
