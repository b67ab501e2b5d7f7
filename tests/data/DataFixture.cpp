/*
 * Drives database loading in tests by stepping engine frames by hand and recording what the
 * startup callbacks report. SetUp resets the process-wide cloud and engine state before it builds
 * the harness and installs the callbacks, and TearDown resets that state again for the next test.
 * In between, a test loads the shipped tables or hands DbManager a database built from SQL; both
 * routes create the manager if there is none yet.
 */
#include "tests/data/DataFixture.h"

#include <sqlite3.h>

#include <cstdio>
#include <chrono>
#include <thread>

#include "app/events/EventDispatcher.h"
#include "data/GamePlayData.h"
#include "data/StartupLink.h"
#include "platform/cloud/App.h"
#include "platform/cloud/Auth.h"
#include "platform/cloud/Database.h"
#include "platform/engine/Application.h"
#include "platform/engine/DateTime.h"
#include "platform/engine/Files.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/MainThread.h"
#include "platform/engine/Objects.h"

void DataFixture::SetUp() {
  cloud::Database::ResetDefaultInstance();
  cloud::Auth::DefaultInstance().Reset();
  cloud::App::Reset();
  engine::MainThread::Clear();
  harness = std::make_unique<engine::testing::Harness>();
  engine::Log::SetEnabled(true);
  engine::Log::StartCapture();
  engine::Log::ClearCaptured();
  // nextStep advances before InitConfigData runs, because that call can re-enter this callback.
  // The inner call then sees 1, records it and does not start another read.
  StartupLink::SetAddLoadingStep([this] {
    int step = nextStep++;
    steps.push_back(step);
    if (step == 0) GamePlayData::Instance().InitConfigData();
  });
  StartupLink::SetLoadingDataWrongHandler([this](const DbLoadResult& result) {
    ++dataWrongReports;
    lastDataWrong = result;
  });
}

void DataFixture::TearDown() {
  engine::Log::StopCapture();
  engine::Log::SetEnabled(false);
  cloud::Database::ResetDefaultInstance();
  cloud::Auth::DefaultInstance().Reset();
  cloud::App::Reset();
  harness.reset();
  engine::MainThread::Clear();
  engine::Clock::UseSystem();
}

// The result is taken afresh after the last frame, so work finished in that frame still counts.
// With nothing pending, 5000 frames give the workers at least five seconds.
bool DataFixture::StepUntil(const std::function<bool()>& done, int maxFrames) {
  for (int i = 0; i < maxFrames && !done(); ++i) {
    harness->Step();
    // Worker threads (file reads, the cloud store) answer in real time: give them some.
    if (!done() && engine::MainThread::Pending() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return done();
}

DbManager* DataFixture::CreateDbManager() {
  auto* go = engine::GameObject::Create("LoadingOnces");
  engine::DontDestroyOnLoad(go);
  db = go->AddComponent<DbManager>();
  return db;
}

void DataFixture::LoadShippedTables() {
  if (!db) CreateDbManager();
  db->LoadGameData();
  ASSERT_TRUE(StepUntil([&] { return !db->loading(); }, 5000)) << "the copy never finished";
  ASSERT_TRUE(db->loadResult().IsSuccess) << db->loadResult().ErrorMessage;
  ASSERT_TRUE(GamePlayData::Instance().isLoadData);
}

void DataFixture::OpenDatabaseFromSql(const std::string& sql) {
  if (!db) CreateDbManager();
  std::string path = engine::files::Join(harness->dataDir(), "source.db");
  // A file left by an earlier call would still hold its tables and make the same CREATE statements
  // fail.
  std::remove(path.c_str());
  sqlite3* handle = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &handle), SQLITE_OK);
  char* error = nullptr;
  int rc = sqlite3_exec(handle, sql.c_str(), nullptr, nullptr, &error);
  // The message is copied before its buffer is freed, and the handle is closed before the
  // assertion, which returns early on failure.
  std::string message = error ? error : "";
  sqlite3_free(error);
  sqlite3_close(handle);
  ASSERT_EQ(rc, SQLITE_OK) << message;
  auto bytes = engine::files::ReadFile(path);
  ASSERT_TRUE(bytes);
  db->CopyAndOpen(*bytes);
}
