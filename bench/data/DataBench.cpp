// Budget: copying KeldraData.db from the shipped assets and reading all eleven tables into the
// data model takes at most 5 ms.
#include <benchmark/benchmark.h>

#include "data/DbManager.h"
#include "data/GamePlayData.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Harness.h"
#include "platform/engine/MainThread.h"
#include "platform/net/WebRequest.h"

namespace {

constexpr double kBudgetMs = 5.0;

// The shipped file read through a file:// web request, as at start-up.
std::string ReadShipped() {
  auto request = net::WebRequest::Get(DbManager::SourceUrl());
  while (!request->isDone()) engine::MainThread::Drain();
  return request->data();
}

void BM_CopyAndLoadAllTables(benchmark::State& state) {
  engine::testing::Harness harness;
  auto* db = engine::GameObject::Create("LoadingOnces")->AddComponent<DbManager>();
  GamePlayData& model = GamePlayData::Instance();
  for (auto _ : state) {
    std::string bytes = ReadShipped();
    db->CopyAndOpen(bytes);
    model.isLoadData = false;
    model.InitConfigData();
    benchmark::DoNotOptimize(model.StringTranslateDic.size());
  }
  if (model.level2LevelInfo.size() != 60) state.SkipWithError("the shipped database did not load");
  state.counters["budget_ms"] = kBudgetMs;
}
BENCHMARK(BM_CopyAndLoadAllTables)->Unit(benchmark::kMillisecond);

void BM_LoadAllTablesOnly(benchmark::State& state) {
  engine::testing::Harness harness;
  auto* db = engine::GameObject::Create("LoadingOnces")->AddComponent<DbManager>();
  db->CopyAndOpen(ReadShipped());
  GamePlayData& model = GamePlayData::Instance();
  for (auto _ : state) {
    model.isLoadData = false;
    model.InitConfigData();
  }
}
BENCHMARK(BM_LoadAllTablesOnly)->Unit(benchmark::kMillisecond);

// The two halves of the copy, to see where the time goes.
void BM_ReadShippedFile(benchmark::State& state) {
  engine::testing::Harness harness;
  for (auto _ : state) benchmark::DoNotOptimize(ReadShipped().size());
}
BENCHMARK(BM_ReadShippedFile)->Unit(benchmark::kMillisecond);

void BM_WriteAndOpenCopy(benchmark::State& state) {
  engine::testing::Harness harness;
  auto* db = engine::GameObject::Create("LoadingOnces")->AddComponent<DbManager>();
  std::string bytes = ReadShipped();
  for (auto _ : state) db->CopyAndOpen(bytes);
}
BENCHMARK(BM_WriteAndOpenCopy)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
