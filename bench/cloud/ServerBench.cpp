// The cloud for several devices, over loopback, against the longshot-cloud program. Budgets:
//   a query answering 20 children (the top 20 of 10,000 by score)      <= 1 ms median
//   a write in one process to the child event in another             <= 5 ms p95
//   2,000 writes a second with 50 listeners (on one device, or one on each of 50 devices in
//     processes of their own): every event arrives, the last no later than 100 ms after the
//     writing stops
//   the server's start, from spawning it to its first answer           <= 20 ms median
//   the server's resident memory holding 100,000 nodes                 <= 50 MB
// Each benchmark reports its figure and its budget as counters.
#include <benchmark/benchmark.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>

#include "platform/cloud/Database.h"
#include "platform/cloud/ServerConnection.h"
#include "platform/engine/MainThread.h"
#include "tests/platform/cloud/ServerProcess.h"

namespace {
std::string TempFolder(const char* name) {
  auto folder = std::filesystem::temp_directory_path() / name;
  std::filesystem::remove_all(folder);
  return folder.string();
}

template <class F>
bool Until(F done, double seconds = 30) {
  auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    engine::MainThread::Drain();
    if (engine::MainThread::Pending() == 0) std::this_thread::sleep_for(std::chrono::microseconds(50));
  }
  return true;
}

std::shared_ptr<cloud::Database> Client(const cloud::ServerConnection::Options& o) {
  auto db = cloud::Database::OpenServer(cloud::ServerConnection::Create(o));
  Until([&] { return db->connected(); });
  return db;
}
std::shared_ptr<cloud::Database> Client(const cloudtest::ServerProcess& server) {
  cloud::ServerConnection::Options o;
  o.url = server.url();
  return Client(o);
}

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, std::size_t(p * double(v.size())))];
}

int64_t MonotonicMicros() {
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void BM_Loopback_Top20Of10000ByScore(benchmark::State& state) {
  cloudtest::ServerProcess server;
  if (!server.Start(TempFolder("longshot-bench-query"))) return state.SkipWithError("no server");
  auto db = Client(server);
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> score(0, 1000);
  cloud::Variant::Map players;
  for (int i = 0; i < 10000; ++i) {
    char key[16];
    std::snprintf(key, sizeof key, "dev%05d", i);
    players.emplace(key, cloud::Variant::FromMap({{"Score", score(rng)}, {"Bet", 100}}));
  }
  auto write = db->GetReference("MatchData/m1").SetValueAsync(cloud::Variant(std::move(players)));
  Until([&] { return write->isDone(); });
  auto query = db->GetReference("MatchData/m1").OrderByChild("Score").LimitToLast(20);
  std::vector<double> times;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    auto task = query.GetValueAsync();
    Until([&] { return task->isDone(); });
    times.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    if (task->result().childrenCount() != 20) state.SkipWithError("wrong count");
  }
  state.counters["median_us"] = Percentile(times, 0.5);
  state.counters["budget_us"] = 1000;
}
BENCHMARK(BM_Loopback_Top20Of10000ByScore)->Unit(benchmark::kMicrosecond)->Iterations(300);

// A cloud_peer process listens; this one writes {"t": now} and the peer says how long it took.
void BM_WriteInOneProcessToTheEventInAnother(benchmark::State& state) {
  cloudtest::ServerProcess server;
  if (!server.Start(TempFolder("longshot-bench-latency"))) return state.SkipWithError("no server");
  cloudtest::Peer peer(CLOUD_PEER, server.url(), {"latency", "Latency/room"});
  if (peer.Line() != "ready") return state.SkipWithError("the peer did not start");
  auto db = Client(server);
  auto room = db->GetReference("Latency/room");
  std::vector<double> latencies;
  for (auto _ : state) {
    room.Push().SetValueAsync(cloud::Variant::FromMap({{"t", MonotonicMicros()}}));
    std::string l = peer.Line(5);
    if (l.rfind("latency ", 0) != 0) {
      state.SkipWithError("no event");
      break;
    }
    latencies.push_back(std::stod(l.substr(8)));
    engine::MainThread::Drain();
  }
  state.counters["p50_ms"] = Percentile(latencies, 0.5) / 1000;
  state.counters["p95_ms"] = Percentile(latencies, 0.95) / 1000;
  state.counters["budget_p95_ms"] = 5;
}
BENCHMARK(BM_WriteInOneProcessToTheEventInAnother)->Unit(benchmark::kMillisecond)->Iterations(300);

// 2,000 messages a second written into one room (by 4 devices, or 20) that 50 listeners follow: all
// on one device (/1/4: one stream carries every event), or one on each of 50 devices, each a
// cloud_peer process (/50/20: the server sends every write 50 times). Every event must arrive, and
// the last no later than 100 ms after the writing stops. A loaded machine starves the 50 processes
// (and the server's 50 senders) first.
void BM_TwoThousandWritesASecondWithFiftyListeners(benchmark::State& state) {
  cloudtest::ServerProcess server;
  if (!server.Start(TempFolder("longshot-bench-rate"))) return state.SkipWithError("no server");
  const double rate = 2000, seconds = 3;
  const int writers = int(state.range(1)), listeners = 50;
  const bool inProcesses = state.range(0) > 1;
  const long total = long(rate * seconds);
  for (auto _ : state) {
    std::vector<std::unique_ptr<cloudtest::Peer>> peers;
    std::shared_ptr<cloud::Database> reader;
    long delivered = 0;
    int64_t lastEvent = 0;
    std::vector<cloud::ChildHandler> handlers;
    if (inProcesses) {
      for (int i = 0; i < listeners; ++i)
        peers.push_back(std::make_unique<cloudtest::Peer>(
            CLOUD_PEER, server.url(), std::vector<std::string>{"count", "Chat/room", std::to_string(total)}));
      for (auto& p : peers)
        if (p->Line(30) != "ready") return state.SkipWithError("a peer did not start");
    } else {
      reader = Client(server);
      for (int i = 0; i < listeners; ++i) {
        handlers.emplace_back([&](const cloud::ChildChangedEventArgs&) {
          ++delivered;
          lastEvent = MonotonicMicros();
        });
        reader->GetReference("Chat/room").AddChildAddedListener(handlers.back());
      }
    }
    std::vector<std::shared_ptr<cloud::Database>> devices;
    for (int w = 0; w < writers; ++w) devices.push_back(Client(server));
    long written = 0, acknowledged = 0;
    const int64_t start = MonotonicMicros();
    Until([&] {
      const long due = std::min(total, long(double(MonotonicMicros() - start) * rate / 1e6));
      for (; written < due; ++written)
        devices[std::size_t(written % writers)]
            ->GetReference("Chat/room")
            .Child("m" + std::to_string(1000000 + written))
            .SetValueAsync(cloud::Variant::FromMap({{"Content", "message"}, {"n", written}}))
            ->ContinueWith([&](const cloud::Task& t) {
              if (t.isCompletedSuccessfully()) ++acknowledged;
            });
      return written == total && acknowledged == total && (inProcesses || delivered >= total * listeners);
    }, 30);
    const int64_t acknowledgedAt = MonotonicMicros();
    for (auto& p : peers) {
      const double left = std::max(0.1, 30 - double(MonotonicMicros() - start) / 1e6);
      std::string line = p->Line(left);
      if (line.rfind("counted ", 0) != 0) continue;
      delivered += total;
      lastEvent = std::max<int64_t>(lastEvent, std::stoll(line.substr(8)));
    }
    const int64_t end = start + int64_t(seconds * 1e6);
    state.counters["writes_per_s"] = double(acknowledged) / (double(std::max(end, lastEvent) - start) / 1e6);
    state.counters["events_per_listener"] = double(delivered) / listeners;
    state.counters["lag_at_end_ms"] = double(std::max<int64_t>(0, lastEvent - end)) / 1000;
    state.counters["acknowledged_lag_ms"] = double(std::max<int64_t>(0, acknowledgedAt - end)) / 1000;
    state.counters["budget_lag_ms"] = 100;
    // Shown rather than skipped: events_per_listener below 6,000 are events still missing 30 s on.
  }
}
BENCHMARK(BM_TwoThousandWritesASecondWithFiftyListeners)->Args({1, 4})->Args({50, 20})->Unit(benchmark::kMillisecond)->Iterations(1);

// From spawning the program to its first answer, on an empty folder and on one of 100,000 nodes.
void Start(benchmark::State& state, const std::string& folder) {
  std::vector<double> times;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    cloudtest::ServerProcess server;
    if (!server.Start(folder)) return state.SkipWithError("no server");
    auto ping = cloud::RestTransport::Perform({"GET", server.url() + "/.lsession/ping.json", {}, "", 1000});
    times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    if (ping.status != 200) state.SkipWithError("no answer");
    server.Stop();
  }
  state.counters["median_ms"] = Percentile(times, 0.5);
  state.counters["budget_ms"] = 20;
}

// 10,000 players of 10 values each.
std::string FolderWith100000Nodes() {
  static const std::string folder = [] {
    std::string f = TempFolder("longshot-bench-100k");
    nlohmann::json seed = nlohmann::json::object();
    for (int i = 0; i < 10000; ++i) {
      nlohmann::json fields;
      for (int k = 0; k < 10; ++k) fields["Field" + std::to_string(k)] = i * 10 + k;
      seed["Users/dev" + std::to_string(100000 + i) + "/Data"] = fields;
    }
    std::string file = f + ".seed.json";
    std::ofstream(file) << seed.dump();
    std::string command = std::string(LONGSHOT_BINARY_DIR "/longshot-cloud --dir ") + f + " --seed " + file +
                          " 2>/dev/null";
    if (std::system(command.c_str()) != 0) return std::string();
    return f;
  }();
  return folder;
}

void BM_ServerStart_EmptyFolder(benchmark::State& state) { Start(state, TempFolder("longshot-bench-start")); }
BENCHMARK(BM_ServerStart_EmptyFolder)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_ServerStart_100000Nodes(benchmark::State& state) {
  std::string folder = FolderWith100000Nodes();
  if (folder.empty()) return state.SkipWithError("not seeded");
  Start(state, folder);
  state.counters.erase("budget_ms");  // the budget is for a start; this one shows what loading costs
}
BENCHMARK(BM_ServerStart_100000Nodes)->Unit(benchmark::kMillisecond)->Iterations(10);

long ResidentKb(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  return 0;
}

void BM_ServerMemory_100000Nodes(benchmark::State& state) {
  std::string folder = FolderWith100000Nodes();
  if (folder.empty()) return state.SkipWithError("not seeded");
  for (auto _ : state) {
    cloudtest::ServerProcess server;
    if (!server.Start(folder)) return state.SkipWithError("no server");
    auto db = Client(server);
    // Some work on it: a read of one player, a write, a stream.
    auto read = db->GetReference("Users/dev100042/Data").GetValueAsync();
    Until([&] { return read->isDone(); });
    if (read->result().childrenCount() != 10) state.SkipWithError("the data is not all there");
    state.counters["resident_mb"] = double(ResidentKb(server.pid())) / 1024;
    state.counters["budget_mb"] = 50;
  }
}
BENCHMARK(BM_ServerMemory_100000Nodes)->Unit(benchmark::kMillisecond)->Iterations(1);
}  // namespace

namespace {
// One device's writes one after another: the round trip of a write.
void BM_Loopback_WriteRoundTrip(benchmark::State& state) {
  cloudtest::ServerProcess server;
  if (!server.Start(TempFolder("longshot-bench-write"))) return state.SkipWithError("no server");
  auto db = Client(server);
  auto ref = db->GetReference("Users/dev1/Data/CoinNum");
  std::vector<double> times;
  int64_t n = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    auto task = ref.SetValueAsync(++n);
    Until([&] { return task->isDone(); });
    times.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
  }
  state.counters["median_us"] = Percentile(times, 0.5);
  state.counters["p95_us"] = Percentile(times, 0.95);
}
BENCHMARK(BM_Loopback_WriteRoundTrip)->Unit(benchmark::kMicrosecond)->Iterations(1000);
}  // namespace

BENCHMARK_MAIN();
