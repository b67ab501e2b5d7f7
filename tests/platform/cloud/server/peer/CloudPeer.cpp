// cloud_peer: another device, in a process of its own, for the tests and benchmarks that need two.
// It is a network client of the server at URL and does one thing, reporting on stdout:
//   cloud_peer URL listen PATH            "added KEY JSON" for each child of PATH, as it comes
//   cloud_peer URL increment PATH N       N transactions adding 1 to PATH; then "done COMMITTED"
//   cloud_peer URL presence PATH          on-disconnect PATH/IsOnline = false, then PATH/IsOnline =
//                                         true; "ready", then waits to be killed
//   cloud_peer URL latency PATH           for each child added at PATH holding {"t": microseconds on
//                                         the monotonic clock when written}: "latency MICROSECONDS"
//   cloud_peer URL count PATH N           "ready" once it listens to PATH's children; once N have
//                                         been added, "counted MICROSECONDS" (the monotonic clock
//                                         at the last)
// It quits when its standard input closes (or when its work is done).
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/cloud/Database.h"
#include "platform/cloud/MutableData.h"
#include "platform/cloud/OnDisconnect.h"
#include "platform/cloud/ServerConnection.h"
#include "platform/engine/MainThread.h"

namespace {
int64_t MonotonicMicros() {
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

bool InputClosed() {
  pollfd p{0, POLLIN, 0};
  if (::poll(&p, 1, 0) <= 0) return false;
  char c;
  return ::read(0, &c, 1) <= 0;
}

// Runs the main thread until `done` or standard input closes.
template <class F>
void Run(F done) {
  while (!done() && !InputClosed()) {
    engine::MainThread::Drain();
    // Woken by the next event; the limit only bounds how late a closed input is noticed.
    engine::MainThread::Wait(std::chrono::milliseconds(20));
  }
}

std::shared_ptr<cloud::Database> Connect(const std::string& url) {
  cloud::ServerConnection::Options o;
  o.url = url;
  auto db = cloud::Database::OpenServer(cloud::ServerConnection::Create(o));
  Run([&] { return db->connected(); });
  return db;
}

void Say(const std::string& line) {
  std::fputs((line + "\n").c_str(), stdout);
  std::fflush(stdout);
}
}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fputs("usage: cloud_peer URL listen|increment|presence|latency|count PATH ...\n", stderr);
    return 2;
  }
  const std::string url = argv[1], what = argv[2], path = argv[3];
  auto db = Connect(url);
  auto ref = db->GetReference(path);
  if (what == "listen") {
    ref.AddChildAddedListener(cloud::ChildHandler([](const cloud::ChildChangedEventArgs& e) {
      Say("added " + e.snapshot.key() + " " + e.snapshot.GetRawJsonValue());
    }));
    Run([] { return false; });
  } else if (what == "increment" && argc >= 5) {
    const int n = std::atoi(argv[4]);
    int finished = 0, committed = 0;
    for (int i = 0; i < n; ++i) {
      ref.RunTransaction([](cloud::MutableData& d) {
           cloud::Variant v = d.value();
           d.SetValue(v.isInt64() ? v.int64Value() + 1 : 1);
           return cloud::TransactionResult::Success(d);
         })
          ->ContinueWith([&](const cloud::Task& t) {
            ++finished;
            if (t.isCompletedSuccessfully()) ++committed;
          });
    }
    Run([&] { return finished == n; });
    Say("done " + std::to_string(committed));
  } else if (what == "presence") {
    bool ready = false;
    ref.Child("IsOnline").OnDisconnect().SetValue(false)->ContinueWith([&](const cloud::Task&) {
      ref.Child("IsOnline").SetValueAsync(true)->ContinueWith([&](const cloud::Task&) { ready = true; });
    });
    Run([&] { return ready; });
    Say("ready");
    Run([] { return false; });
  } else if (what == "latency") {
    ref.AddChildAddedListener(cloud::ChildHandler([](const cloud::ChildChangedEventArgs& e) {
      int64_t t = e.snapshot.Child("t").value().int64Value();
      if (t > 0) Say("latency " + std::to_string(MonotonicMicros() - t));
    }));
    Say("ready");
    Run([] { return false; });
  } else if (what == "count" && argc >= 5) {
    const long n = std::atol(argv[4]);
    long added = 0;
    int64_t last = 0;
    ref.AddChildAddedListener(cloud::ChildHandler([&](const cloud::ChildChangedEventArgs&) {
      ++added;
      last = MonotonicMicros();
    }));
    Say("ready");
    Run([&] { return added >= n; });
    if (added >= n) Say("counted " + std::to_string(last));
    Run([] { return false; });
  } else {
    std::fprintf(stderr, "cloud_peer: unknown command %s\n", what.c_str());
    return 2;
  }
  return 0;
}
