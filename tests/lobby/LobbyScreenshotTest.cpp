// The lobby and the level map as a player sees them, drawn by the desktop renderer under Xvfb;
// the pictures are kept in the build folder's test-output/ for people to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/windows/UIMainController.h"
#include "data/GamePlayData.h"
#include "lobby/EmailPlane.h"
#include "lobby/GiftPlane.h"
#include "lobby/SingleLevelButton.h"
#include "lobby/SingleLevelChoose.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/backend/sdl_gl/SdlGlBackend.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Toggle.h"
#include "tests/lobby/LeaderboardFixture.h"
#include "tests/render/TestWindow.h"

namespace {

class LobbyScreenshotTest : public LeaderboardTest {
 protected:
  static void SetUpTestSuite() {
    std::string error;
    ASSERT_TRUE(rendertest::TestWindow::StartDisplay(error)) << error;
  }
  static void TearDownTestSuite() { rendertest::TestWindow::StopDisplay(); }

  void SetUp() override {
    LeaderboardTest::SetUp();
    std::string error;
    ASSERT_TRUE(window_.Open(error, std::getenv("LOBBY_SHOT_BIG") ? 750 : 450, std::getenv("LOBBY_SHOT_BIG") ? 1334 : 800)) << error;
  }
  void TearDown() override {
    window_.Close();
    LeaderboardTest::TearDown();
  }
  std::string Shot(const std::string& name) {
    EXPECT_TRUE(window_.Screenshot(name));
    std::string file = rendertest::TestWindow::OutputPath(name);
    pixels_ = window_->CaptureFrame();
    return file;
  }
  /// The colour at a screen point (pixels from the lower-left corner) of the last shot.
  engine::Color At(float x, float y) const {
    const int w = window_->pixelWidth(), h = window_->pixelHeight();
    const int px = std::clamp(int(x), 0, w - 1), py = std::clamp(int(y), 0, h - 1);
    const unsigned char* p = &pixels_[(std::size_t(py) * std::size_t(w) + std::size_t(px)) * 4];
    return {p[0] / 255.f, p[1] / 255.f, p[2] / 255.f, 1};
  }
  /// A point inside a level button's frame, below its number.
  engine::Color FrameOf(int level) {
    auto* rt = dynamic_cast<engine::ui::RectTransform*>(LevelButton(level)->transform());
    auto c = rt->GetWorldCorners();
    return At((c[0].x + c[2].x) / 2, c[0].y + (c[2].y - c[0].y) * 0.22f);
  }
  rendertest::TestWindow window_;
  std::vector<unsigned char> pixels_;
};

TEST_F(LobbyScreenshotTest, TheLobby) {
  // Level 4 on a fresh device: the online features are still locked.
  SetProgress(4);
  ASSERT_TRUE(StartInLobby());
  harness->Advance(1.0);
  Shot("lobby.png");
  UIMainController::instance->Push(UIType::ClassicLevelChoose);
  harness->Advance(0.5);
  Shot("duel-carousel.png");
}

TEST_F(LobbyScreenshotTest, LevelMapAtLevel25) {
  engine::Prefs::SetInt("LocalLevelIndex", 25);
  engine::Prefs::SetString("SingleLevelStarState", "1_2_3_1_1_2_1_3_2_1_1_1_2_3_1_2_1_1_2_1_3_1_2_1");
  ASSERT_TRUE(StartInLobby());
  UIMainController::instance->Push(UIType::SingeGameLevel);
  harness->Advance(2.3);
  Shot("level-map.png");
  const engine::Color current = FrameOf(25), locked = FrameOf(26), passed = FrameOf(24);
  EXPECT_GT(current.b, current.r + 0.3f) << "the current level's frame is blue";
  EXPECT_GT(std::fabs(current.b - locked.b) + std::fabs(current.r - locked.r), 0.3f) << "and differs from a locked one";
  EXPECT_LT(std::fabs(locked.r - locked.b), 0.1f) << "a locked frame is grey";
  EXPECT_GT(passed.r, passed.b + 0.3f) << "a passed frame is gold";
  UIMainController::instance->HttpPush(UIType::SingleLevelChoose);
  Window<SingleLevelChoose>(UIType::SingleLevelChoose)->Init(GamePlayData::Instance().level2LevelInfo.at(25), false);
  harness->Advance(0.6);
  Shot("level-card.png");
}

// Matchmaking on the forest card: searching with the avatars rolling, then the opponent found and the pot filled.
TEST_F(LobbyScreenshotTest, Matchmaking) {
  engine::Prefs::SetInt("CurrentCoinNum", 3000);
  ASSERT_TRUE(StartInLobby());
  GamePlayData::Instance().currentClassicLevelInfo = GamePlayData::Instance().classicLevelInfoList[0];
  UIMainController::instance->HttpPush(UIType::AutoMatch);
  harness->Advance(1.0);
  Shot("matchmaking-searching.png");
  harness->Advance(5.0);
  Shot("matchmaking-found.png");
}

// Twenty rivals with names, flags and built-in avatars on the global board.
TEST_F(LobbyScreenshotTest, TheLeaderboardWith20Players) {
  ASSERT_TRUE(SignedIn());
  const char* names[] = {"Hawkeye", "Mira", "Deadeye Dan", "Kestrel", "Jun", "Otto", "Lena", "Farid", "Sable", "Yuki",
                         "Bruno", "Ivy", "Tariq", "Nell", "Quill", "Rosa", "Viktor", "Ada", "Emre", "Pip"};
  const char* countries[] = {"US", "DE", "GB", "FR", "CN", "BR", "SE", "EG", "CA", "JP"};
  for (int i = 0; i < 20; ++i) {
    const std::string id = "rival" + std::to_string(i);
    Write("GLOBAL/" + id, 95 - 4 * i);
    auto t = cloud::Database::DefaultInstance()
                 ->GetReference("Users/" + id + "/Profile")
                 .SetRawJsonValueAsync(Profile{id, names[i], std::string(GamePlayData::AvatarImageHost) + "/" + std::to_string(1 + i % 30) + ".png",
                                               countries[i % 10]}
                                           .ToJson());
    StepUntil([t] { return t->isCompleted(); });
  }
  LeaderBoard* board = OpenBoard();
  ASSERT_NE(board, nullptr);
  ASSERT_TRUE(StepUntil([&] { return !board->_downLoadLeaderBoardTips->activeSelf(); }));
  harness->Advance(1.0);
  Shot("leaderboard.png");
  EXPECT_EQ(board->_topLeaderItemList[0]->_playerNameTxt->text(), "Hawkeye");
}

// The gift window's inbox with both reminders of a day on which nothing was done yet.
TEST_F(LobbyScreenshotTest, TheInboxWithBothReminders) {
  GamePlayData::Instance().SetIsBuyGiftBox(false);
  ASSERT_TRUE(StartInLobby());
  UIMainController::instance->Push(UIType::GiftPlane);
  harness->Step();
  GiftPlane* window = Window<GiftPlane>(UIType::GiftPlane);
  ASSERT_NE(window, nullptr);
  harness->Advance(0.5);
  Shot("gift-ask-or-send.png");
  window->_inBoxToggle->SetIsOn(true);
  harness->Advance(0.5);
  Shot("inbox.png");
  ASSERT_NE(EmailPlane::instance, nullptr);
  EXPECT_EQ(EmailPlane::instance->_emailItemList.size(), 2u);
}

}  // namespace
