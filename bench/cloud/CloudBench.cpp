// Budgets: a limit-to-last(20) query over 10,000 children within 1 ms; a write at a node with 50
// listeners within 0.2 ms until the last listener has run. Times are per iteration, measured
// from the call until the main-thread queue has delivered every answer.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "platform/cloud/Database.h"
#include "platform/engine/MainThread.h"

namespace {
void Pump() {
  while (engine::MainThread::Pending() > 0) engine::MainThread::Drain();
}

// 10,000 match entries {"Score": double, "Bet": int} under MatchData/m1 (a leaderboard-sized node).
std::shared_ptr<cloud::Database> Filled(const std::string& folder = "") {
  auto db = cloud::Database::OpenEmbedded(folder);
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> score(0, 1000);
  cloud::Variant::Map players;
  for (int i = 0; i < 10000; ++i) {
    char key[16];
    std::snprintf(key, sizeof key, "dev%05d", i);
    players.emplace(key, cloud::Variant::FromMap({{"Score", score(rng)}, {"Bet", 100}}));
  }
  db->GetReference("MatchData/m1").SetValueAsync(cloud::Variant(std::move(players)));
  Pump();
  return db;
}

void Report(benchmark::State& state, double budgetMs) { state.counters["budget_us"] = budgetMs * 1000; }

void BM_LimitToLast20_OrderByChild_10000(benchmark::State& state) {
  auto db = Filled();
  auto query = db->GetReference("MatchData/m1").OrderByChild("Score").LimitToLast(20);
  for (auto _ : state) {
    auto task = query.GetValueAsync();
    Pump();
    if (task->result().childrenCount() != 20) state.SkipWithError("wrong count");
  }
  Report(state, 1.0);
}
BENCHMARK(BM_LimitToLast20_OrderByChild_10000)->Unit(benchmark::kMicrosecond);

void BM_LimitToLast20_OrderByValue_10000(benchmark::State& state) {
  auto db = cloud::Database::OpenEmbedded("");
  cloud::Variant::Map board;
  for (int i = 0; i < 10000; ++i) board.emplace("dev" + std::to_string(i), (i * 7919) % 100000);
  auto ref = db->GetReference("Leaderboard/total_level/GLOBAL");
  ref.SetValueAsync(cloud::Variant(std::move(board)));
  Pump();
  auto query = ref.OrderByValue().EndAt(2147483647).LimitToLast(20);
  for (auto _ : state) {
    auto task = query.GetValueAsync();
    Pump();
    if (task->result().childrenCount() != 20) state.SkipWithError("wrong count");
  }
  Report(state, 1.0);
}
BENCHMARK(BM_LimitToLast20_OrderByValue_10000)->Unit(benchmark::kMicrosecond);

void BM_LimitToLast20_ByKey_10000(benchmark::State& state) {
  auto db = Filled();
  auto query = db->GetReference("MatchData/m1").LimitToLast(20);
  for (auto _ : state) {
    auto task = query.GetValueAsync();
    Pump();
    if (task->result().childrenCount() != 20) state.SkipWithError("wrong count");
  }
  Report(state, 1.0);
}
BENCHMARK(BM_LimitToLast20_ByKey_10000)->Unit(benchmark::kMicrosecond);

// 50 listeners on one node (value listeners, or a mix of value and child listeners).
void WriteWithListeners(benchmark::State& state, bool mixed, const std::string& folder) {
  auto db = cloud::Database::OpenEmbedded(folder);
  auto node = db->GetReference("ChallengeMatch/m1");
  node.UpdateChildrenAsync({{"TotalPlayer", 1}, {"TotalBet", 100}, {"MatchName", "level-7"}});
  Pump();
  long ran = 0;
  std::vector<cloud::ValueHandler> values;
  std::vector<cloud::ChildHandler> children;
  for (int i = 0; i < 50; ++i) {
    if (mixed && i % 2) {
      children.emplace_back([&ran](const cloud::ChildChangedEventArgs&) { ++ran; });
      node.AddChildChangedListener(children.back());
    } else {
      values.emplace_back([&ran](const cloud::ValueChangedEventArgs&) { ++ran; });
      node.AddValueListener(values.back());
    }
  }
  Pump();
  ran = 0;
  int64_t n = 1;
  for (auto _ : state) {
    node.Child("TotalPlayer").SetValueAsync(++n);
    Pump();
  }
  if (ran != 50 * long(state.iterations())) state.SkipWithError("a listener did not run");
  Report(state, 0.2);
}

void BM_WriteAtNodeWith50ValueListeners(benchmark::State& state) { WriteWithListeners(state, false, ""); }
BENCHMARK(BM_WriteAtNodeWith50ValueListeners)->Unit(benchmark::kMicrosecond);

void BM_WriteAtNodeWith50MixedListeners(benchmark::State& state) { WriteWithListeners(state, true, ""); }
BENCHMARK(BM_WriteAtNodeWith50MixedListeners)->Unit(benchmark::kMicrosecond);

// The same with the store kept on disk (the writer thread saves in the background).
void BM_WriteAtNodeWith50ValueListeners_OnDisk(benchmark::State& state) {
  auto folder = std::filesystem::temp_directory_path() / "longshot-cloud-bench";
  std::filesystem::remove_all(folder);
  WriteWithListeners(state, false, folder.string());
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_WriteAtNodeWith50ValueListeners_OnDisk)->Unit(benchmark::kMicrosecond);

// A write into the 10,000-child node while a top-20 window listens to it.
void BM_WriteInto10000ChildrenWithTop20Listener(benchmark::State& state) {
  auto db = Filled();
  auto ref = db->GetReference("MatchData/m1");
  long events = 0;
  cloud::ChildHandler h([&events](const cloud::ChildChangedEventArgs&) { ++events; });
  ref.OrderByChild("Score").LimitToLast(20).AddChildAddedListener(h);
  Pump();
  int i = 0;
  for (auto _ : state) {
    ref.Child("dev" + std::to_string(10000 + i++)).UpdateChildrenAsync({{"Score", 2000.0 + i}, {"Bet", 1}});
    Pump();
  }
  benchmark::DoNotOptimize(events);
}
BENCHMARK(BM_WriteInto10000ChildrenWithTop20Listener)->Unit(benchmark::kMicrosecond);

// The same, for a player below the top 20 (the usual case): the window is not recomputed.
void BM_WriteBelowTop20Of10000Children(benchmark::State& state) {
  auto db = Filled();
  auto ref = db->GetReference("MatchData/m1");
  long events = 0;
  cloud::ChildHandler h([&events](const cloud::ChildChangedEventArgs&) { ++events; });
  ref.OrderByChild("Score").LimitToLast(20).AddChildAddedListener(h);
  Pump();
  int i = 0;
  for (auto _ : state) {
    ++i;
    ref.Child("dev" + std::to_string(i % 10000) + "/Score").SetValueAsync(-double(i));
    Pump();
  }
  benchmark::DoNotOptimize(events);
}
BENCHMARK(BM_WriteBelowTop20Of10000Children)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
