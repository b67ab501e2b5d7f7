#pragma once
// Shared fixture: a fresh store folder, a fixed clock, and helpers that run main-thread work.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/cloud/Database.h"
#include "platform/cloud/Task.h"
#include "platform/engine/DateTime.h"
#include "platform/engine/MainThread.h"

class CloudTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::MainThread::Clear();
    char pattern[] = "/tmp/longshot-cloud-XXXXXX";
    dir_ = ::mkdtemp(pattern);
    engine::Clock::Set(engine::DateTime(2026, 3, 4, 5, 6, 7, 0, engine::DateTimeKind::Utc));
  }
  void TearDown() override {
    engine::MainThread::Clear();
    engine::Clock::UseSystem();
    std::filesystem::remove_all(dir_);
  }

  std::shared_ptr<cloud::Database> Open() { return cloud::Database::OpenEmbedded(dir_); }

  /// Runs queued main-thread work until nothing is left (a few frames' worth).
  static void Pump() {
    for (int i = 0; i < 1000 && engine::MainThread::Pending() > 0; ++i) engine::MainThread::Drain();
  }
  template <class T>
  static const T& Wait(const std::shared_ptr<T>& task) {
    for (int i = 0; i < 1000 && !task->isDone(); ++i) engine::MainThread::Drain();
    EXPECT_TRUE(task->isDone());
    return *task;
  }
  static void SetJson(const cloud::DatabaseReference& ref, const std::string& json) {
    ASSERT_TRUE(Wait(ref.SetRawJsonValueAsync(json)).isCompletedSuccessfully());
  }
  static cloud::DataSnapshot Read(const cloud::Query& q) {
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
};
