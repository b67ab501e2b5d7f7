// The screen's size request and never-sleep wish: recorded headless, handed to a window backend
// at once when there is one, and again when one is installed later.
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/Harness.h"
#include "platform/engine/Screen.h"

namespace {
using namespace engine;

class WindowStandIn : public Backend {
 public:
  explicit WindowStandIn(std::vector<std::string>* calls) : calls_(calls) {}
  double Now() override { return 0; }
  bool headless() const override { return true; }
  void SetScreenSaverEnabled(bool enabled) override { calls_->push_back(enabled ? "saver on" : "saver off"); }
  bool SetResolution(int w, int h, bool full) override {
    calls_->push_back(std::to_string(w) + "x" + std::to_string(h) + (full ? " full" : ""));
    return true;
  }

 private:
  std::vector<std::string>* calls_;
};

TEST(ScreenTest, ResolutionAndNeverSleepAreRecordedThenAppliedToTheWindow) {
  engine::testing::Harness h;
  std::vector<std::string> calls;
  Screen::SetResolution(1080, 1920, true);
  Screen::SetNeverSleep(true);
  Screen::SetResolution(0, 600, false);  // not a size: ignored
  EXPECT_EQ(Screen::requestedResolution().width, 1080);
  EXPECT_TRUE(Screen::requestedResolution().fullscreen);
  EXPECT_TRUE(Screen::neverSleep());
  Engine::Get().SetBackend(std::make_unique<WindowStandIn>(&calls));
  EXPECT_EQ(calls, (std::vector<std::string>{"saver off", "1080x1920 full"}));
  Screen::SetResolution(750, 1334, false);
  Screen::SetNeverSleep(false);
  EXPECT_EQ(calls.back(), "saver on");
  EXPECT_EQ(calls[calls.size() - 2], "750x1334");
  Engine::Get().SetBackend(nullptr);
}

}  // namespace
