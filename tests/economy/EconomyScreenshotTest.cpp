// The shop and the inventory as a player sees them, drawn by the desktop renderer under Xvfb at
// the reference size; the pictures go to the build folder's test-output/ (shop.png, reward.png,
// inventory.png, lucky-draw.png, promotion.png, more-games.png).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/windows/UIMainController.h"
#include "economy/AdHighlyRecommented.h"
#include "economy/LuckDrawPlane.h"
#include "economy/LuckDrawTypePlane.h"
#include "economy/Package.h"
#include "economy/RecieveReward.h"
#include "economy/Show3DModel.h"
#include "economy/SlefRotate.h"
#include "platform/engine/Engine.h"
#include "platform/engine/backend/sdl_gl/SdlGlBackend.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/RawImage.h"
#include "platform/engine/ui/RectTransform.h"
#include "tests/economy/EconomyFixture.h"
#include "tests/render/TestWindow.h"

namespace {

// Draws real frames of the lobby's windows, saves them as pictures and measures some of the
// pixels. One display serves the whole suite, while every test opens and closes a window of its
// own. Shot saves a picture and keeps the pixels of a captured frame, and ShareUnlike measures an
// element in those kept pixels, so a Shot has to come before it and the element must not have
// moved since. The tests advance past opening animations before a picture is taken.
class EconomyScreenshotTest : public EconomyTest {
 protected:
  static void SetUpTestSuite() {
    std::string error;
    ASSERT_TRUE(rendertest::TestWindow::StartDisplay(error)) << error;
  }
  static void TearDownTestSuite() { rendertest::TestWindow::StopDisplay(); }

  // The window is opened before the lobby starts, so the lobby comes up with the renderer already
  // there.
  void SetUp() override {
    EconomyTest::SetUp();
    std::string error;
    ASSERT_TRUE(window_.Open(error)) << error;
    ASSERT_TRUE(StartInLobby());
  }
  // Taken down in reverse: the window closes first, then the base fixture ends the game.
  void TearDown() override {
    window_.Close();
    EconomyTest::TearDown();
  }
  // A picture that cannot be saved is reported without ending the test, so the pixel checks after
  // it still run.
  void Shot(const std::string& name) {
    EXPECT_TRUE(window_.Screenshot(name));
    pixels_ = window_->CaptureFrame();
  }
  /// The share of pixels inside an element that differ clearly from the colour at its corner.
  double ShareUnlike(engine::Component* element) {
    // Corners 0 and 2 lie diagonally opposite and are used directly as pixel positions. The
    // element must sit on a RectTransform, as the cast is not checked.
    auto c = dynamic_cast<engine::ui::RectTransform*>(element->transform())->GetWorldCorners();
    const int w = window_->pixelWidth(), h = window_->pixelHeight();
    // Positions are held inside the frame, so an element reaching past the window's edge samples
    // the border pixels instead of memory outside the buffer.
    auto at = [&](int x, int y) {
      x = std::clamp(x, 0, w - 1);
      y = std::clamp(y, 0, h - 1);
      return &pixels_[(std::size_t(y) * std::size_t(w) + std::size_t(x)) * 4];
    };
    // Three pixels are cut from each side to keep the element's edge out of both the background
    // sample and the count.
    const int x0 = int(c[0].x) + 3, y0 = int(c[0].y) + 3, x1 = int(c[2].x) - 3, y1 = int(c[2].y) - 3;
    const unsigned char* bg = at(x0, y0);
    long unlike = 0, all = 0;
    // Every second pixel in both directions is read, about a quarter of them, which is enough for
    // a share.
    for (int y = y0; y < y1; y += 2)
      for (int x = x0; x < x1; x += 2, ++all) {
        const unsigned char* p = at(x, y);
        // The differences of red, green and blue are added up: 20 in each gives 60 and still
        // counts as background, 21 in each gives 63 and does not.
        if (std::abs(p[0] - bg[0]) + std::abs(p[1] - bg[1]) + std::abs(p[2] - bg[2]) > 60) ++unlike;
      }
    // An element too small to leave anything after the inset gives 0 rather than a division by
    // zero.
    return all ? double(unlike) / double(all) : 0;
  }
  rendertest::TestWindow window_;
  std::vector<unsigned char> pixels_;
};

TEST_F(EconomyScreenshotTest, TheShopAndTheInventoryWithTheWeaponInItsPreview) {
  OpenShop();
  harness->Advance(0.6);
  Shot("shop.png");
  ASSERT_NE(RecieveReward::Show(40000, ShopBeSoldType::Coin), nullptr);
  harness->Advance(0.6);
  Shot("reward.png");
  // The reward sits on the dialog stack and the shop on the main one, so each needs its own pop
  // before the inventory opens.
  UIMainController::instance->HttpPop();
  UIMainController::instance->Pop();
  harness->Step();

  Package* package = OpenInventory();
  ASSERT_NE(package, nullptr);
  harness->Advance(0.6);
  Shot("inventory.png");
  ASSERT_TRUE(package->_modelImage);
  // The lower bound rules out an empty preview, the upper one a picture with almost none of the
  // stage's background left.
  const double share = ShareUnlike(package->_modelImage.get());
  EXPECT_GT(share, 0.05) << "the weapon shows in the preview";
  EXPECT_LT(share, 0.9) << "over the stage's background";

  // The preview's camera draws only the weapon's box, and the preview looks as it does drawn whole.
  ASSERT_TRUE(package->_show3Dmodel && package->_show3Dmodel->ModelCamera() && package->_rotatePlane);
  engine::Camera* camera = package->_show3Dmodel->ModelCamera();
  // The rectangle is in shares of the camera's view, with {0, 0, 1, 1} for all of it. Half the
  // width by half the height, for example, gives 0.25 and passes both bounds.
  const engine::Rect part = camera->scissorRect();
  EXPECT_GT(part.width * part.height, 0.02f);
  EXPECT_LT(part.width * part.height, 0.5f);
  package->_rotatePlane->SetEnabled(false);
  // With the turning switched off, this frame and the later one show the weapon in the same pose,
  // so a difference can come from the cut alone.
  harness->Step();
  const std::vector<unsigned char> fitted = window_->CaptureFrame();
  package->_show3Dmodel->SetEnabled(false);
  // Set after the preview component is switched off, so that component cannot fit the rectangle to
  // the weapon again before the frame is drawn.
  camera->SetScissorRect({0, 0, 1, 1});
  harness->Step();
  const std::vector<unsigned char> whole = window_->CaptureFrame();
  // Equal sizes are required here because one index is used for both frames below.
  ASSERT_EQ(fitted.size(), whole.size());
  auto c = dynamic_cast<engine::ui::RectTransform*>(package->_modelImage->transform())->GetWorldCorners();
  const int w = window_->pixelWidth();
  int worst = 0;
  // The preview's area is clipped to the window, so the index stays inside the frames.
  for (int y = std::max(0, int(c[0].y)); y < std::min(window_->pixelHeight(), int(c[2].y)); ++y)
    for (int x = std::max(0, int(c[0].x)); x < std::min(w, int(c[2].x)); ++x)
      for (int k = 0; k < 3; ++k) {
        // Four bytes make a pixel and the fourth is left out. In a frame 100 wide, pixel (2, 1)
        // starts at (1 * 100 + 2) * 4 = 408, and k adds 0 to 2.
        const std::size_t i = (std::size_t(y) * std::size_t(w) + std::size_t(x)) * 4 + std::size_t(k);
        worst = std::max(worst, std::abs(int(fitted[i]) - int(whole[i])));
      }
  // The worst single channel decides, not an average, so one wrongly cut pixel is enough to fail;
  // 2 steps out of 255 are allowed.
  EXPECT_LE(worst, 2);
}

TEST_F(EconomyScreenshotTest, TheLuckyDrawMidSpin) {
  UIMainController::instance->HttpPush(UIType::LuckDraw);
  harness->Advance(0.6);
  auto* plane = Window<LuckDrawPlane>(UIType::LuckDraw);
  ASSERT_NE(plane, nullptr);
  LuckDrawTypePlane* wheel = plane->_dailyLuckDrawPlane.get();
  ASSERT_TRUE(wheel->gameObject()->activeInHierarchy());
  ASSERT_TRUE(Click(wheel->_startLuckDrawBtn->gameObject()));
  harness->Advance(1.5);
  // Checked before the picture is taken, so a wheel that never started or has already stopped ends
  // the test here.
  ASSERT_EQ(wheel->spin().phase(), LuckDrawSpin::Phase::Spinning);
  Shot("lucky-draw.png");
  EXPECT_GT(ShareUnlike(wheel->_startLuckDrawBtn.get()), 0.05) << "the start button shows its word";
}

TEST_F(EconomyScreenshotTest, ThePromotionPopUpAndTheMoreGamesWindow) {
  harness->Advance(0.6);
  ASSERT_NE(AdHighlyRecommented::Instance, nullptr);
  AdHighlyRecommented::Instance->CheckIsShowAdHighlyRecommented(true);
  harness->Advance(0.3);
  Shot("promotion.png");
  EXPECT_GT(ShareUnlike(AdHighlyRecommented::Instance->_recommentedImg.get()), 0.2) << "the game's picture shows";
  // Hidden first, so the promotion does not cover the next window in its picture.
  AdHighlyRecommented::Instance->HideAdHighlyRecommented();
  UIMainController::instance->HttpPush(UIType::MoreGame);
  harness->Advance(0.3);
  Shot("more-games.png");
}

}  // namespace
