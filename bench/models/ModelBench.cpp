// Models against their budgets: reading a 5,000-triangle glTF with a 20-joint skin (2 ms), CPU
// skinning of it (0.1 ms a frame), and one run of tools/modelgen writing every model (10 s wall).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Harness.h"
#include "platform/engine/Objects.h"
#include "platform/engine/World.h"
#include "platform/engine/render/GltfLoader.h"
#include "platform/engine/render/Mesh.h"
#include "platform/engine/render/SkinnedMeshRenderer.h"
#include "tools/modelgen/Characters.h"

namespace {

// Two of the three benchmarks share one generated skinned model: its bytes are built once, then
// one benchmark parses them anew on each iteration, while the other parses them once and times
// only the skinning. The third starts modelgen as a child process and supplies its own wall-clock
// time. Budgets are reported as counters beside the results, and exceeding one does not fail a
// run.
constexpr double kLoadBudgetMs = 2.0, kSkinBudgetMs = 0.1, kModelgenBudgetS = 10.0;

// A chain of 20 joints with a capsule on each: about 5,000 triangles, every vertex weighted.
const std::vector<uint8_t>& SkinnedModel() {
  // The static is filled on the first call, which both callers make before their timed loop, so
  // building the model is never measured.
  static const std::vector<uint8_t> bytes = [] {
    modelgen::Rig rig("Snake");
    const int mat = rig.model().AddMaterial({"Scales", {0.3f, 0.6f, 0.2f, 1}, 0, 0.6f});
    std::string parent;
    for (int j = 0; j < 20; ++j) {
      std::string name = "Bone" + std::to_string(j);
      rig.Joint(name, parent, {0, 0, 0.1f * float(j)});
      parent = name;
    }
    // There is one part fewer than joints because each part bridges joint j and j + 1. Part 3 is
    // centred at z 0.35, midway between Bone3 at 0.3 and Bone4 at 0.4.
    for (int j = 0; j < 19; ++j)
      rig.BlendPart("Bone" + std::to_string(j), "Bone" + std::to_string(j + 1), modelgen::Capsule(0.05f, 0.14f, 16, mat),
                    modelgen::Place({0, 0, 0.1f * float(j) + 0.05f}, {90, 0, 0}), {0, 0, 0.1f * float(j)},
                    {0, 0, 0.1f * float(j + 1)});
    rig.model().nodes();  // the same model every run
    rig.Finish();
    return rig.model().Glb();
  }();
  return bytes;
}

void BM_LoadSkinnedGltf(benchmark::State& state) {
  engine::testing::Harness h;
  const auto& bytes = SkinnedModel();
  std::size_t triangles = 0;
  for (auto _ : state) {
    engine::GltfModel model;
    std::string error;
    if (!engine::ReadGltf(bytes, "Snake.glb", "", model, error)) state.SkipWithError(error.c_str());
    triangles = model.meshes.empty() ? 0 : model.meshes[0].object->triangles().size() / 3;
    // Each pass creates objects in the world, so they are destroyed again to keep it from growing.
    // This happens inside the timed loop and counts towards the result.
    engine::World::Get().DestroyImmediate(model.root);
  }
  state.counters["triangles"] = double(triangles);
  state.counters["budget_ms"] = kLoadBudgetMs;
}
BENCHMARK(BM_LoadSkinnedGltf)->Unit(benchmark::kMillisecond);

void BM_SkinOnCpu(benchmark::State& state) {
  engine::testing::Harness h;
  engine::GltfModel model;
  std::string error;
  if (!engine::ReadGltf(SkinnedModel(), "Snake.glb", "", model, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  engine::GameObject* snake = engine::Instantiate(model.root);
  auto* skin = snake->GetComponentInChildren<engine::SkinnedMeshRenderer>();
  // Bend the chain so every bone matrix differs.
  for (auto& b : skin->bones()) b->SetLocalRotation(engine::quat::Euler(0, 4, 0));
  // Declared outside the loop so that their storage can be reused from one pass to the next.
  std::vector<engine::Vector3> positions, normals;
  for (auto _ : state) {
    skin->Skin(positions, normals);
    benchmark::DoNotOptimize(positions.data());
  }
  state.counters["vertices"] = double(positions.size());
  state.counters["joints"] = double(skin->bones().size());
  state.counters["budget_ms"] = kSkinBudgetMs;
}
BENCHMARK(BM_SkinOnCpu)->Unit(benchmark::kMicrosecond);

void BM_ModelgenWritesEveryModel(benchmark::State& state) {
  // The process id keeps simultaneous runs from deleting each other's output.
  auto dir = std::filesystem::temp_directory_path() / ("longshot-modelgen-bench-" + std::to_string(::getpid()));
  for (auto _ : state) {
    std::filesystem::remove_all(dir);
    auto start = std::chrono::steady_clock::now();
    // system() waits for the child to exit, so the wall clock covers the whole run. The child's
    // work would not show in this thread's CPU time.
    int rc = std::system((std::string(MODELGEN_PATH) + " " + dir.string()).c_str());
    double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (rc != 0) state.SkipWithError("modelgen failed");
    state.SetIterationTime(s);
  }
  std::filesystem::remove_all(dir);
  state.counters["budget_s"] = kModelgenBudgetS;
}
BENCHMARK(BM_ModelgenWritesEveryModel)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
