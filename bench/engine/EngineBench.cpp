// Frame, instantiation and stored-settings costs against their budgets.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Harness.h"
#include "platform/engine/ObjectFile.h"
#include "platform/engine/Objects.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Reflection.h"

using namespace engine;

namespace {

// Both hooks are empty, so a timed frame shows what the engine spends reaching them and not work
// done inside them.
class Idle : public Behaviour {
 public:
  void Update() override {}
  void LateUpdate() override {}
};
// Registration also lets the JSON template in BM_Instantiate200 ask for this component by its type
// name "Idle".
ENGINE_REGISTER_COMPONENT(Idle, [](auto& t) { t.template Base<Behaviour>(); });

// The budget is only shown as a counter beside the measured time; going over it does not fail the
// run.
void Budget(benchmark::State& state, double budgetMicros) {
  state.counters["budget_us"] = budgetMicros;
}

// A headless frame with 1,000 live behaviours whose hooks do nothing. Budget: 100 us.
void BM_FrameWith1000Behaviours(benchmark::State& state) {
  engine::testing::Harness h;
  for (int i = 0; i < 1000; ++i) GameObject::Create("B" + std::to_string(i))->AddComponent<Idle>();
  // Two frames pass untimed, so that work the new objects need only at their start stays out of
  // the figure.
  h.Step(2);
  for (auto _ : state) Engine::Get().Frame(1.0 / 60);
  Budget(state, 100);
}
BENCHMARK(BM_FrameWith1000Behaviours)->Unit(benchmark::kMicrosecond);

// Instantiating a 200-object template (and destroying the copy). Budget: 2 ms.
void BM_Instantiate200(benchmark::State& state) {
  engine::testing::Harness h;
  std::string json = R"({"name": "Root", "children": [)";
  // 199 children and the root make the 200 objects. The comma goes before each child but the
  // first, which keeps the JSON valid.
  for (int i = 0; i < 199; ++i) {
    if (i) json += ",";
    json += R"({"name": "N)" + std::to_string(i) + R"(", "transform": {"position": [1, 2, 3]}, "components": [{"type": "Idle"}]})";
  }
  json += "]}";
  GameObject* tmpl = LoadObjectText(json, "bench.json", false).front();
  for (auto _ : state) {
    GameObject* copy = Instantiate(tmpl);
    benchmark::DoNotOptimize(copy);
    // The copy is destroyed with the timer paused, so the time covers Instantiate alone, and
    // copies do not pile up from one iteration to the next.
    state.PauseTiming();
    DestroyImmediate(copy);
    state.ResumeTiming();
  }
  Budget(state, 2000);
}
BENCHMARK(BM_Instantiate200)->Unit(benchmark::kMicrosecond);

// Setting 50 stored settings and the end-of-frame write. Budget: 1 ms.
void BM_Prefs50KeysAndWrite(benchmark::State& state) {
  engine::testing::Harness h;
  int n = 0;
  for (auto _ : state) {
    // A new value each iteration means all 50 keys really change before Save.
    ++n;
    for (int k = 0; k < 50; ++k) Prefs::SetInt("Key" + std::to_string(k), n);
    Prefs::Save();
  }
  Budget(state, 1000);
}
BENCHMARK(BM_Prefs50KeysAndWrite)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
