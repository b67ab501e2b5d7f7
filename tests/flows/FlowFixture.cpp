/*
 * Gives each flow test a fresh start and drives the game frame by frame. The cloud clients,
 * reachability, log, clock and GameConfig are shared by the whole process, so SetUp clears what an
 * earlier test could have left and TearDown undoes what this one changed. StartGame loads the
 * first scene, StepUntil runs frames until a condition holds, and InLobby and LinesAmong read the
 * outcome from the scene and the captured log.
 */
#include "tests/flows/FlowFixture.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "app/windows/UIMainController.h"
#include "data/GameConfig.h"
#include "platform/cloud/App.h"
#include "platform/cloud/Auth.h"
#include "platform/cloud/Database.h"
#include "platform/cloud/RemoteConfig.h"
#include "platform/engine/Application.h"
#include "platform/engine/DateTime.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/MainThread.h"
#include "platform/engine/SceneManager.h"

void FlowTest::SetUp() {
  cloud::Database::ResetDefaultInstance();
  cloud::Auth::DefaultInstance().Reset();
  cloud::App::Reset();
  cloud::RemoteConfig::DefaultInstance().Reset();
  engine::MainThread::Clear();
  engine::Application::SetReachabilityOverride(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
  // Saved before the test body runs, because a test may point the folder elsewhere and TearDown
  // has to put this value back.
  streamingFolder_ = engine::Application::streamingAssetsFolder();
  harness = std::make_unique<engine::testing::Harness>();
  engine::Input::SetScreenSize(750, 1334);
  engine::Log::SetEnabled(true);
  engine::Log::StartCapture();
  engine::Log::ClearCaptured();
}

void FlowTest::TearDown() {
  engine::Log::StopCapture();
  engine::Log::SetEnabled(false);
  harness.reset();
  cloud::Database::ResetDefaultInstance();
  cloud::Auth::DefaultInstance().Reset();
  cloud::App::Reset();
  cloud::RemoteConfig::DefaultInstance().Reset();
  engine::MainThread::Clear();
  engine::Application::SetReachabilityOverride(std::nullopt);
  engine::Application::SetStreamingAssetsFolder(streamingFolder_);
  engine::Clock::UseSystem();
  GameConfig::isShowFps = false;
}

bool FlowTest::StepUntil(const std::function<bool()>& done, int maxFrames) {
  for (int i = 0; i < maxFrames && !done(); ++i) {
    harness->Step();
    // The database copy and web answers come from worker threads in real time.
    if (!done() && engine::MainThread::Pending() == 0) std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  // Asked once more so that a condition met on the very last frame still counts. `done` runs
  // several times per frame, so it must not have side effects.
  return done();
}

std::vector<std::string> FlowTest::LinesAmong(const std::vector<std::string>& wanted) const {
  std::vector<std::string> out;
  for (const auto& e : engine::Log::Captured())
    if (std::find(wanted.begin(), wanted.end(), e.text) != wanted.end()) out.push_back(e.text);
  return out;
}

bool FlowTest::InLobby() const {
  return engine::SceneManager::GetActiveScene().name == "Lobby" && UIMainController::instance &&
         UIMainController::instance->GetCurrentUIType() == UIType::GameLobby;
}

void FlowTest::StartGame() { ASSERT_TRUE(harness->LoadScene("Splash")); }
