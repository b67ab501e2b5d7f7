#include "tests/round/driver/RoundFixture.h"

#include "platform/cloud/App.h"
#include "platform/cloud/Auth.h"
#include "platform/cloud/Database.h"
#include "platform/cloud/RemoteConfig.h"
#include "platform/engine/Application.h"
#include "platform/engine/DateTime.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/MainThread.h"

namespace roundtest {

void RoundTest::SetUp() {
  cloud::Database::ResetDefaultInstance();
  cloud::Auth::DefaultInstance().Reset();
  cloud::App::Reset();
  cloud::RemoteConfig::DefaultInstance().Reset();
  engine::MainThread::Clear();
  engine::Application::SetReachabilityOverride(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
  streamingFolder_ = engine::Application::streamingAssetsFolder();
  harness = std::make_unique<engine::testing::Harness>();
  engine::Input::SetScreenSize(750, 1334);
  engine::Log::SetEnabled(true);
  engine::Log::StartCapture();
  engine::Log::ClearCaptured();
  player = std::make_unique<ScriptedPlayer>(*harness);
}

void RoundTest::TearDown() {
  player.reset();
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
}

void RoundTest::EnterLevel(int level) {
  ASSERT_TRUE(player->ReachLobby());
  ASSERT_TRUE(player->StartLevelAsTheCardDoes(level));
  ASSERT_TRUE(player->WaitRoundReady());
}

}  // namespace roundtest
