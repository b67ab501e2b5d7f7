// Text costs behind the UI frame budget: a window's labels laid out from scratch, from the
// shape cache, and fetched unchanged from the layout cache (the steady-state frame).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/engine/ui/TextLayoutCache.h"
#include "platform/engine/ui/TextShaper.h"

namespace {

using namespace engine::ui;

// 100 labels of the kinds a window has: Latin, Chinese, Arabic, rich and wrapped.
std::vector<TextSettings> WindowTexts() {
  const char* samples[] = {
      "Level 12",
      "<size=25>Gold</size> 1,250",
      "你好，欢迎回来！",
      "مرحبا بك في اللعبة",
      "see <#7f7fe5><u><link=\"https://example.com\">example.com</link></u></color> for more",
      "A longer description that wraps over a few lines inside its box.",
      "<b>Reward</b> <i>x2</i>",
      "12<size=23>ms</size>",
  };
  std::vector<TextSettings> out;
  for (int i = 0; i < 100; ++i) {
    TextSettings s;
    s.text = std::string(samples[i % 8]) + " " + std::to_string(i);
    s.fontSize = 24 + i % 3 * 4;
    s.size = {300, 120};
    s.alignment = static_cast<TextAnchor>(i % 9);
    out.push_back(s);
  }
  return out;
}

// Every label shaped and laid out, no cache of any kind (a first frame).
void BM_LayoutColdWindow(benchmark::State& state) {
  auto texts = WindowTexts();
  for (auto _ : state) {
    TextShaper shaper;
    for (const auto& s : texts) benchmark::DoNotOptimize(TextLayout::Build(s, shaper));
  }
  state.SetItemsProcessed(state.iterations() * texts.size());
}
BENCHMARK(BM_LayoutColdWindow)->Unit(benchmark::kMillisecond);

// Runs shaped already; only lines and glyph positions (a resized window).
void BM_LayoutWarmShapes(benchmark::State& state) {
  auto texts = WindowTexts();
  TextShaper shaper;
  for (const auto& s : texts) TextLayout::Build(s, shaper);
  for (auto _ : state) {
    for (const auto& s : texts) benchmark::DoNotOptimize(TextLayout::Build(s, shaper));
  }
  state.SetItemsProcessed(state.iterations() * texts.size());
}
BENCHMARK(BM_LayoutWarmShapes)->Unit(benchmark::kMillisecond);

// Nothing changed: every label's layout comes back from the cache.
void BM_LayoutCacheHit(benchmark::State& state) {
  auto texts = WindowTexts();
  TextShaper shaper;
  TextLayoutCache cache(shaper);
  for (const auto& s : texts) cache.Get(s);
  for (auto _ : state) {
    for (const auto& s : texts) benchmark::DoNotOptimize(cache.Get(s));
  }
  state.SetItemsProcessed(state.iterations() * texts.size());
}
BENCHMARK(BM_LayoutCacheHit)->Unit(benchmark::kMicrosecond);

}  // namespace
