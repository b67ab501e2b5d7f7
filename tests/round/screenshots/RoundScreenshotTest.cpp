// Level 1 in a real 750 x 1334 window: the range at rest with the rifle in view, and the scoped aim
// at the ring's centre. The pictures stay in the build folder's test-output/ for anyone to look at;
// the probes check what a player must see: the lens centre shows the ring's centre colour, the
// scope's surround is black in the corners, and the top bar is drawn over it.
#include <string>

#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/backend/sdl_gl/SdlGlBackend.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/TestPointer.h"
#include "round/CircleHitTarget.h"
#include "round/GameManager.h"
#include "round/GamingPlane.h"
#include "round/LocalSniperTop.h"
#include "tests/render/TestWindow.h"
#include "tests/round/driver/RoundFixture.h"

namespace roundtest {
namespace {

struct Rgb {
  int r = 0, g = 0, b = 0;
};
std::ostream& operator<<(std::ostream& os, const Rgb& c) { return os << "(" << c.r << ", " << c.g << ", " << c.b << ")"; }

class RoundScreenshotTest : public RoundTest {
 protected:
  static void SetUpTestSuite() {
    std::string error;
    ASSERT_TRUE(rendertest::TestWindow::StartDisplay(error)) << error;
  }
  static void TearDownTestSuite() { rendertest::TestWindow::StopDisplay(); }

  void SetUp() override {
    RoundTest::SetUp();
    std::string error;
    ASSERT_TRUE(window_.Open(error)) << error;
  }
  void TearDown() override {
    window_.Close();
    RoundTest::TearDown();
  }

  /// Draws the frame, keeps it as test-output/<name>.png, and reads it back for the probes.
  void Capture(const std::string& name) {
    pixels_ = window_->CaptureFrame();
    EXPECT_TRUE(window_.Screenshot(name + ".png"));
  }
  /// Pixel (x, y) from the lower-left corner.
  Rgb At(int x, int y) const {
    const int w = window_->pixelWidth();
    const unsigned char* p = &pixels_[(std::size_t(y) * std::size_t(w) + std::size_t(x)) * 4];
    return {p[0], p[1], p[2]};
  }
  Rgb AtElement(const std::string& name, float fx = 0.5f, float fy = 0.5f) const {
    auto* rt = dynamic_cast<engine::ui::RectTransform*>(harness->Find(name)->transform());
    auto c = rt->GetWorldCorners();
    return At(int(c[0].x + (c[2].x - c[0].x) * fx), int(c[0].y + (c[2].y - c[0].y) * fy));
  }

  rendertest::TestWindow window_;
  std::vector<unsigned char> pixels_;
};

TEST_F(RoundScreenshotTest, TheRangeAndTheScopedAimAtLevelOne) {
  EnterLevel(1);
  harness->Advance(0.5);
  Capture("round-range");
  // The sky is above the ground: blue at the top of the view, green-brown low down.
  Rgb sky = At(375, 1000);
  EXPECT_GT(sky.b, sky.r) << "sky " << sky;
  Rgb bar = AtElement("Text_NowScore", 0.02f, 0.5f);
  EXPECT_LT(bar.r + bar.g + bar.b, 200) << "the top bar is drawn " << bar;

  // Hold to aim at the ring's centre and wait for the scope to come up.
  engine::Vector2 finger = ScriptedPlayer::AimingAreaPoint();
  engine::ui::TestPointer::Down(finger);
  ASSERT_TRUE(player->StepUntil([&] { return player->game()->_isCanFire; }, 3, "the aim"));
  player->AimAt(player->Ring()->circleTransform->position());
  harness->Advance(0.5);
  Capture("round-aim");
  // Just beside the reticle's centre dot: the 10 ring.
  Rgb centre = At(375 + 10, 667 + 10);
  EXPECT_GT(centre.r, 180) << "the lens centre shows the ring's yellow centre " << centre;
  EXPECT_GT(centre.g, 120) << centre;
  EXPECT_LT(centre.b, 110) << centre;
  for (auto [x, y] : {std::pair{4, 300}, std::pair{745, 300}, std::pair{4, 1000}, std::pair{745, 1000}}) {
    Rgb corner = At(x, y);
    EXPECT_LT(corner.r + corner.g + corner.b, 20) << "the surround at " << x << "," << y << " is black " << corner;
  }
  Rgb score = AtElement("Text_NowScore", 0.02f, 0.5f);
  EXPECT_LT(score.r + score.g + score.b, 200) << "the top bar is drawn over the scope " << score;
  EXPECT_GT(score.r + score.g + score.b, 5) << "the top bar is drawn over the scope " << score;
  engine::ui::TestPointer::Up(finger);
}

// Each level scene with one of its arrangements, as a player sees it once the round is ready.
class SceneScreenshotTest : public RoundScreenshotTest, public ::testing::WithParamInterface<std::pair<int, const char*>> {};

TEST_P(SceneScreenshotTest, EachSceneIsDrawnWithItsArrangement) {
  auto [level, scene] = GetParam();
  EnterLevel(level);
  ASSERT_EQ(engine::SceneManager::GetActiveScene().name, scene);
  harness->Advance(0.5);
  Capture(std::string("scene-") + scene);
  Rgb sky = At(375, 1250);
  EXPECT_GT(sky.b, sky.r) << "sky " << sky;
}

INSTANTIATE_TEST_SUITE_P(FiveScenes, SceneScreenshotTest,
                         ::testing::Values(std::pair{4, "Scene1"}, std::pair{22, "Scene5"}, std::pair{25, "Scene3"},
                                           std::pair{41, "Scene18"}, std::pair{51, "Scene64"}),
                         [](const auto& info) { return std::string(info.param.second); });

}  // namespace
}  // namespace roundtest
