// The range in a real 750 x 1334 window: the level list, the arsenal, a level at rest, and the aim
// through the red-dot sight at the ring's centre (test-output/range.png). The pictures stay in the
// build folder's test-output/ for anyone to look at; the probes check what a player must see.
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "legacy/GameController.h"
#include "legacy/ShootingPlayerController.h"
#include "legacy/ShootingTarget.h"
#include "legacy/ShootingGun.h"
#include "legacy/ShootingRedDot.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/RenderTexture.h"
#include "platform/engine/render/Renderer.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Transform.h"
#include "platform/engine/backend/sdl_gl/SdlGlBackend.h"
#include "platform/engine/ui/TestPointer.h"
#include "tests/legacy/driver/RangeFixture.h"
#include "tests/render/TestWindow.h"

namespace rangetest {
namespace {

struct Rgb {
  int r = 0, g = 0, b = 0;
};
std::ostream& operator<<(std::ostream& os, const Rgb& c) { return os << "(" << c.r << ", " << c.g << ", " << c.b << ")"; }

class RangeScreenshotTest : public RangeTest {
 protected:
  static void SetUpTestSuite() {
    std::string error;
    ASSERT_TRUE(rendertest::TestWindow::StartDisplay(error)) << error;
  }
  static void TearDownTestSuite() { rendertest::TestWindow::StopDisplay(); }

  void SetUp() override {
    RangeTest::SetUp();
    std::string error;
    ASSERT_TRUE(window_.Open(error)) << error;
  }
  void TearDown() override {
    window_.Close();
    RangeTest::TearDown();
  }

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

  rendertest::TestWindow window_;
  std::vector<unsigned char> pixels_;
};

TEST_F(RangeScreenshotTest, TheMenuTheRangeAndTheAimThroughTheRedDot) {
  ASSERT_TRUE(player->Start());
  harness->Step(3);
  Capture("range-levels");
  ASSERT_TRUE(player->OpenTab("ArsenalTab"));
  harness->Advance(1.0);
  Capture("range-arsenal");
  ASSERT_TRUE(player->OpenTab("BattleTab"));
  harness->Step(3);
  Capture("range-battle");
  ASSERT_TRUE(player->OpenTab("StoreTab"));
  harness->Step(3);
  Capture("range-store");
  ASSERT_TRUE(player->OpenTab("Levels"));
  ASSERT_TRUE(player->PlayLevel(1));
  harness->Advance(0.5);
  Capture("range-rest");

  // Hold to aim at the ring's centre and wait for the sight to come up.
  engine::ui::TestPointer::Down(RangePlayer::ViewPoint());
  ASSERT_TRUE(player->StepUntil([&] { return player->rig()->status == ShootingPlayerController::PlayerStatus::Aim; }, 3, "the aim"));
  player->AimAt(player->Target()->transform()->position());
  harness->Advance(0.5);
  player->AimAt(player->Target()->transform()->position());
  harness->Step();
  Capture("range");
  // The glass sits in the middle of the view with the red dot on it, framed by the sight's hood,
  // and shows the range behind it (the view's picture tinted, not the glass's own colour).
  ShootingRedDot* sight = player->rig()->m_redDot.get();
  ASSERT_TRUE(sight && sight->lens);
  engine::Camera* gunCamera = player->rig()->gunCamera();
  const engine::Vector3 centre = gunCamera->WorldToScreenPoint(sight->lens->transform()->position());
  const engine::Vector3 left = gunCamera->WorldToScreenPoint(sight->lens->transform()->TransformPoint({-0.5f, 0, 0}));
  EXPECT_NEAR(centre.x, 375, 2);
  EXPECT_NEAR(centre.y, 667, 2);
  const Rgb dot = At(375, 667), hood = At(int(left.x) - 12, 667);
  Rgb glass;  // the brightest pixel of the bull around the dot
  for (int dy = -30; dy <= 30; dy += 6)
    for (int dx = -30; dx <= 30; dx += 6)
      if (Rgb p = At(375 + dx, 667 + dy); (std::abs(dx) > 8 || std::abs(dy) > 8) && p.r + p.g + p.b > glass.r + glass.g + glass.b) glass = p;
  EXPECT_GT(dot.r, 180) << dot;
  EXPECT_LT(dot.g, 120) << dot;
  EXPECT_LT(hood.r + hood.g + hood.b, 150) << hood;
  EXPECT_GT(glass.r + glass.g, 380) << "the gold of the bull behind the glass " << glass;
  EXPECT_LT(glass.b, 120) << glass;
  EXPECT_FALSE(sight->redDotCamera->isActiveAndEnabled()) << "the range is drawn once, behind the glass";
  engine::ui::TestPointer::Up(RangePlayer::ViewPoint());
}

}  // namespace
}  // namespace rangetest
