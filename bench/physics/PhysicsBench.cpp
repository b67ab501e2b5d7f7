// Ray casts and simulation steps in a level-sized scene, against their budgets:
// RaycastAll through about 300 colliders at most 20 us per cast; one step with 50 moving bodies
// at most 0.5 ms.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Harness.h"
#include "platform/engine/Transform.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/CapsuleCollider.h"
#include "platform/engine/physics/MeshCollider.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/physics/SphereCollider.h"
#include "platform/engine/render/Mesh.h"

using namespace engine;

namespace {

// Scenery like a range: a floor, 300 props (boxes, spheres, capsules, a few meshes) over 100 x 100 m.
void BuildLevel() {
  // The fixed seed gives both benchmarks the same level on every run. Adding or reordering a Range
  // call shifts every later value and makes results incomparable with earlier ones.
  Random::Generator rng(7);
  GameObject* floor = GameObject::Create("Floor");
  floor->AddComponent<BoxCollider>()->SetSize({200, 1, 200});
  // The box is 1 thick, so centring it at -0.5 puts its top surface at y = 0.
  floor->transform()->SetPosition({0, -0.5f, 0});
  for (int i = 0; i < 299; ++i) {
    GameObject* go = GameObject::Create("Prop" + std::to_string(i));
    go->transform()->SetPosition({rng.Range(-50.f, 50.f), rng.Range(0.f, 6.f), rng.Range(5.f, 105.f)});
    go->transform()->SetRotation(quat::Euler(0, rng.Range(0.f, 360.f), 0));
    float s = rng.Range(0.5f, 3.f);
    go->transform()->SetLocalScale({s, s, s});
    // Over 299 props this gives 30 spheres, 30 capsules, 30 cube meshes and 209 boxes; the floor
    // makes it 300 colliders.
    switch (i % 10) {
      case 0: go->AddComponent<SphereCollider>(); break;
      case 1: go->AddComponent<CapsuleCollider>(); break;
      case 2: go->AddComponent<MeshCollider>()->SetSharedMesh(Mesh::Primitive(PrimitiveType::Cube)); break;
      default: go->AddComponent<BoxCollider>(); break;
    }
  }
}

void BM_RaycastAll300Colliders(benchmark::State& state) {
  engine::testing::Harness h;
  BuildLevel();
  Random::Generator rng(3);
  std::vector<Vector3> dirs;
  // Directions are prepared up front so random numbers and normalizing stay out of the timing.
  // From z = -20 to the far props at z = 105 a ray drifts at most 0.4 * 125 = 50 sideways, the
  // half-width of the level.
  for (int i = 0; i < 256; ++i) dirs.push_back(vec::Normalize({rng.Range(-0.4f, 0.4f), rng.Range(-0.05f, 0.05f), 1.f}));
  std::size_t i = 0, hits = 0;
  for (auto _ : state) {
    // The mask wraps the index after 255, which works only while the number of directions is a
    // power of two.
    auto r = Physics::RaycastAll({0, 2, -20}, dirs[i++ & 255]);
    hits += r.size();
    benchmark::DoNotOptimize(r.data());
  }
  state.counters["hits_per_cast"] = double(hits) / double(state.iterations());
  state.counters["budget_us"] = 20;
}
BENCHMARK(BM_RaycastAll300Colliders)->Unit(benchmark::kMicrosecond);

void BM_Step50Bodies(benchmark::State& state) {
  engine::testing::Harness h;
  BuildLevel();
  std::vector<Rigidbody*> bodies;
  // Lays the bodies out in rows of ten, 1.5 apart; body 23 goes to x = -2.5, y = 11. At z = -10
  // they are clear of the props and land on the floor. Rotation is left as it was.
  auto drop = [&] {
    for (std::size_t k = 0; k < bodies.size(); ++k) {
      bodies[k]->transform()->SetPosition({float(k % 10) * 1.5f - 7.f, 8.f + float(k / 10) * 1.5f, -10.f});
      bodies[k]->SetVelocity({0, 0, 0});
    }
  };
  for (int k = 0; k < 50; ++k) {
    GameObject* go = GameObject::Create("Bottle" + std::to_string(k));
    if (k % 2) go->AddComponent<BoxCollider>()->SetSize({0.4f, 1.f, 0.4f});
    else go->AddComponent<SphereCollider>()->SetRadius(0.3f);
    bodies.push_back(go->AddComponent<Rigidbody>());
  }
  drop();
  // One step runs before the loop, so work done only on the first step is not timed.
  Physics::Simulate(0.02f);
  int steps = 0;
  for (auto _ : state) {
    // Keep them falling and tumbling: a fresh drop every two seconds of simulation.
    if (++steps % 100 == 0) drop();
    Physics::Simulate(0.02f);
  }
  state.counters["budget_ms"] = 0.5;
}
BENCHMARK(BM_Step50Bodies)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
