// Budget: 10,000 running tweens advance in at most 1 ms a frame.
#include <benchmark/benchmark.h>

#include "platform/engine/GameObject.h"
#include "platform/engine/Harness.h"
#include "platform/engine/Transform.h"
#include "platform/tween/TweenManager.h"
#include "platform/tween/Tweens.h"

namespace {

void BM_TenThousandTweens(benchmark::State& state) {
  engine::testing::Harness h;
  const int n = int(state.range(0));
  for (int i = 0; i < n; ++i) {
    engine::Transform* t = engine::GameObject::Create("T" + std::to_string(i))->transform();
    // A mix of what the game runs: moves, scales, rotations, all endless so none drop out.
    switch (i % 3) {
      case 0: tween::LocalMoveX(t, 10, 1.f + i % 7).SetLoops(-1, tween::LoopType::Yoyo); break;
      case 1: tween::Scale(t, 0.95f, 0.5f).SetEase(tween::Ease::Linear).SetLoops(-1, tween::LoopType::Yoyo); break;
      default:
        tween::LocalRotate(t, {0, 0, 360}, 2, tween::RotateMode::FastBeyond360)
            .SetRelative()
            .SetLoops(-1, tween::LoopType::Incremental);
    }
  }
  auto& m = tween::TweenManager::Get();
  for (auto _ : state) m.Update(1.f / 60, 1.f / 60);
  state.counters["tweens"] = double(m.count());
  state.counters["budget_ms"] = 1.0;
}
BENCHMARK(BM_TenThousandTweens)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
