/*
 * Builds the engine-wide state a range test runs in, then hands it back in TearDown so the next
 * test starts afresh.
 */
#include "tests/legacy/driver/RangeFixture.h"

#include "platform/engine/Application.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"

namespace rangetest {

void RangeTest::SetUp() {
  engine::Clock::SetUtcOffsetMinutes(0);
  engine::Clock::Set(StartTime());
  engine::Application::SetReachabilityOverride(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
  harness = std::make_unique<engine::testing::Harness>();
  engine::Input::SetScreenSize(750, 1334);
  engine::Log::SetEnabled(true);
  engine::Log::StartCapture();
  engine::Log::ClearCaptured();
  player = std::make_unique<RangePlayer>(*harness);
}

void RangeTest::TearDown() {
  engine::Log::StopCapture();
  engine::Log::SetEnabled(false);
  // The player holds a reference to the harness, so it goes first, the reverse of the order in
  // SetUp.
  player.reset();
  harness.reset();
  engine::Application::SetReachabilityOverride(std::nullopt);
  engine::Clock::UseSystem();
  engine::Clock::UseSystemZone();
}

// Counts lines, not matches: a line holding the text twice adds one.
int RangeTest::LogLinesWith(const std::string& text) const {
  int n = 0;
  for (const auto& e : engine::Log::Captured())
    if (e.text.find(text) != std::string::npos) ++n;
  return n;
}

}  // namespace rangetest
