#pragma once
// Shared fixture: a fresh store folder, a fixed clock, and helpers that run main-thread work. Every
// suite runs twice: on the embedded store, and as network clients of a local server (longshot-cloud,
// started on the folder for the test) speaking the hosted database's REST and streaming protocol.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/cloud/Database.h"
#include "platform/cloud/EmbeddedStore.h"
#include "platform/cloud/RestBackend.h"
#include "platform/cloud/RestTransport.h"
#include "platform/cloud/ServerConnection.h"
#include "platform/cloud/Task.h"
#include "platform/engine/DateTime.h"
#include "platform/engine/Files.h"
#include "platform/engine/MainThread.h"
#include "tests/platform/cloud/ServerProcess.h"


enum class Backend { Embedded, Rest };

inline std::string BackendName(const ::testing::TestParamInfo<Backend>& info) {
  return info.param == Backend::Embedded ? "Embedded" : "Rest";
}


class CloudTestBase : public ::testing::Test {
 protected:
  virtual Backend backend() const = 0;

  void SetUp() override {
    engine::MainThread::Clear();
    char pattern[] = "/tmp/longshot-cloud-XXXXXX";
    dir_ = ::mkdtemp(pattern);
    engine::Clock::Set(engine::DateTime(2026, 3, 4, 5, 6, 7, 0, engine::DateTimeKind::Utc));
    if (backend() == Backend::Rest) {
      ASSERT_TRUE(server_.Start(dir_ + "/server")) << "longshot-cloud did not start";
      server_.SetClock(cloud::EmbeddedStore::NowMilliseconds());
    }
  }
  void TearDown() override {
    engine::MainThread::Clear();
    if (server_.running()) {
      EXPECT_TRUE(server_.Stop()) << "the server ended badly";
    }
    engine::Clock::UseSystem();
    std::filesystem::remove_all(dir_);
  }

  bool rest() const { return backend() == Backend::Rest; }

  /// A client of the test's store (a second one is another device).
  std::shared_ptr<cloud::Database> Open() {
    if (!rest()) return cloud::Database::OpenEmbedded(dir_);
    cloud::ServerConnection::Options o;
    o.url = server_.url();
    auto db = cloud::Database::OpenServer(cloud::ServerConnection::Create(o));
    for (int i = 0; i < 5000 && !db->connected(); ++i) {
      engine::MainThread::Drain();
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    EXPECT_TRUE(db->connected());
    clients_.push_back(db);
    return db;
  }

  /// Moves the clock on, the server's with it.
  void AdvanceClock(double seconds) {
    engine::Clock::Advance(seconds);
    if (rest()) server_.SetClock(cloud::EmbeddedStore::NowMilliseconds());
  }

  /// Runs queued main-thread work until nothing is left; with the network backend also until every
  /// client's calls are answered and its streams have caught up with the server.
  void Pump() {
    if (!rest()) {
      for (int i = 0; i < 1000 && engine::MainThread::Pending() > 0; ++i) engine::MainThread::Drain();
      return;
    }
    for (int round = 0; round < 100; ++round) {
      Quiet();
      std::vector<std::shared_ptr<cloud::Database>> live = Live();
      int pending = int(live.size());
      for (auto& db : live) static_cast<cloud::RestBackend&>(db->backend()).Sync([&pending] { --pending; });
      for (int i = 0; i < 20000 && pending > 0; ++i) Step();
      Quiet();
      if (engine::MainThread::Pending() == 0 && AllIdle()) return;
    }
  }
  /// One frame: with the network backend, until what is under way has arrived.
  void Frame() {
    if (rest())
      Pump();
    else
      engine::MainThread::Drain();
  }
  template <class T>
  const T& Wait(const std::shared_ptr<T>& task) {
    for (int i = 0; i < 50000 && !task->isDone(); ++i) Step();
    EXPECT_TRUE(task->isDone());
    return *task;
  }
  void SetJson(const cloud::DatabaseReference& ref, const std::string& json) {
    ASSERT_TRUE(Wait(ref.SetRawJsonValueAsync(json)).isCompletedSuccessfully());
  }
  cloud::DataSnapshot Read(const cloud::Query& q) {
    auto t = q.GetValueAsync();
    Wait(t);
    EXPECT_TRUE(t->isCompletedSuccessfully()) << t->errorMessage();
    return t->result();
  }
  static std::vector<std::string> Keys(const cloud::DataSnapshot& s) {
    std::vector<std::string> keys;
    for (auto& c : s.children()) keys.push_back(c.key());
    return keys;
  }

  std::string dir_;
  cloudtest::ServerProcess server_;

 private:
  void Step() {
    engine::MainThread::Drain();
    if (rest() && engine::MainThread::Pending() == 0) std::this_thread::sleep_for(std::chrono::microseconds(100));
  }
  std::vector<std::shared_ptr<cloud::Database>> Live() {
    std::vector<std::shared_ptr<cloud::Database>> live;
    for (auto& w : clients_)
      if (auto db = w.lock()) live.push_back(db);
    return live;
  }
  bool AllIdle() {
    for (auto& db : Live())
      if (!static_cast<cloud::RestBackend&>(db->backend()).idle()) return false;
    return true;
  }
  void Quiet() {
    for (int i = 0; i < 50000 && (engine::MainThread::Pending() > 0 || !AllIdle()); ++i) Step();
  }
  std::vector<std::weak_ptr<cloud::Database>> clients_;
};

/// The suites that run on both backends.
class CloudTest : public CloudTestBase, public ::testing::WithParamInterface<Backend> {
 protected:
  Backend backend() const override { return GetParam(); }
};

#define CLOUD_BACKENDS(suite) \
  INSTANTIATE_TEST_SUITE_P(Backends, suite, ::testing::Values(Backend::Embedded, Backend::Rest), BackendName)
