/*
 * Gives each test a known engine state and clears it again afterwards. The cloud services,
 * main-thread queue, log capture and hook list are shared by the whole process, so SetUp resets
 * them before a test body runs. TearDown drops the harness first and then clears what outlives it.
 * Tests drive frames through the harness or StepUntil.
 */
#include "tests/app/AppFixture.h"

#include <chrono>
#include <thread>

#include "app/windows/UIType.h"
#include "platform/cloud/App.h"
#include "platform/cloud/Auth.h"
#include "platform/cloud/Database.h"
#include "platform/engine/Application.h"
#include "platform/engine/DateTime.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/MainThread.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/Resources.h"

std::vector<std::string>& RecordingWindow::Hooks() {
  static std::vector<std::string> hooks;
  return hooks;
}

// The window's type leads the entry, so hooks of several windows can share one list and still show
// their order.
void RecordingWindow::Note(const char* hook) { Hooks().push_back(UITypeName(selfUIType) + "." + hook); }

ENGINE_REGISTER_COMPONENT(RecordingWindow, [](auto& t) { t.template Base<UIBaseWindow>(); });

void AppTest::SetUp() {
  cloud::Database::ResetDefaultInstance();
  cloud::Auth::DefaultInstance().Reset();
  cloud::App::Reset();
  engine::MainThread::Clear();
  harness = std::make_unique<engine::testing::Harness>();
  engine::Input::SetScreenSize(750, 1334);
  engine::Log::SetEnabled(true);
  engine::Log::StartCapture();
  engine::Log::ClearCaptured();
  RecordingWindow::Hooks().clear();
}

void AppTest::TearDown() {
  engine::Log::StopCapture();
  engine::Log::SetEnabled(false);
  harness.reset();
  // The saved roots are empty unless UseRecordingWindows ran, and then there is nothing to
  // restore.
  if (!savedRoots_.empty()) engine::Resources::SetRoots(savedRoots_);
  engine::Resources::ClearCache();
  cloud::Database::ResetDefaultInstance();
  cloud::Auth::DefaultInstance().Reset();
  cloud::App::Reset();
  engine::MainThread::Clear();
  engine::Clock::UseSystem();
}

// Call it at most once per test: a second call would save the changed roots as the ones to
// restore. The fixture folder goes in front so that its windows are found before the game's.
void AppTest::UseRecordingWindows() {
  auto roots = engine::Resources::Roots();
  savedRoots_ = roots;
  roots.insert(roots.begin(), std::string(LONGSHOT_SOURCE_DIR) + "/tests/app/fixtures/resources");
  engine::Resources::SetRoots(roots);
}

// The condition is tested before each frame, so one that already holds costs no step, and once
// more at the end for the last frame. The result is false when the frames run out.
bool AppTest::StepUntil(const std::function<bool()>& done, int maxFrames) {
  for (int i = 0; i < maxFrames && !done(); ++i) {
    harness->Step();
    // Answers from worker threads (web requests) take real time to arrive.
    if (!done() && engine::MainThread::Pending() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return done();
}
