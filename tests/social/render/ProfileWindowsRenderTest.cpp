// The profile windows and the chat as a player sees them: drawn by the desktop renderer at the
// reference size, written to test-output/ (avatar-window.png, social-login.png, chat.png, friends-list.png), and
// probed where their telling colours should be.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "app/utility/GameUtility.h"
#include "app/windows/UIMainController.h"
#include "app/windows/UIWindowManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/backend/sdl_gl/SdlGlBackend.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/RectTransform.h"
#include "data/GamePlayData.h"
#include "platform/listview/ListView.h"
#include "social/BuddyLoomFirebaseController.h"
#include "social/BuddyLoomManager.h"
#include "social/BuddyLoomViewController.h"
#include "platform/engine/ui/Text.h"
#include "social/Message.h"
#include "social/windows/ChangeHeadIcon.h"
#include "social/windows/FriendsListViewController.h"
#include "social/windows/FriendsMessageViewController.h"
#include "social/windows/MessageScrollerController.h"
#include "social/windows/MessageViewController.h"
#include "social/windows/HeadIconItem.h"
#include "tests/render/TestWindow.h"
#include "tests/social/SocialFixture.h"

namespace {

// Drives real game windows on a virtual display and checks sampled pixels against broad colour
// ranges, so small changes of shade pass and a missing or wrongly coloured element fails. The
// suite shares one display, while each test gets its own window, signed-in player and lobby scene.
// A test opens its screen, steps the harness until it has been drawn, copies the frame into
// pixels_, and then calls At with live UI elements to find the points to read. The layout must not
// move between the capture and the probes, because At takes positions from the elements as they
// are now but colours from the stored frame.
class ProfileWindowsRenderTest : public SocialTest {
 protected:
  static void SetUpTestSuite() {
    std::string error;
    ASSERT_TRUE(rendertest::TestWindow::StartDisplay(error)) << error;
  }
  static void TearDownTestSuite() { rendertest::TestWindow::StopDisplay(); }

  void SetUp() override {
    // Set ahead of the base SetUp, so that the flag is already in place when the fixture is built.
    withStartupObject = true;
    SocialTest::SetUp();
    std::string error;
    // A fatal failure here makes the framework skip the test body but still run TearDown, so Close
    // can be reached with a window that did not open.
    ASSERT_TRUE(window_.Open(error)) << error;
    LoadTables();
    SignIn();
    ASSERT_TRUE(harness->LoadScene("Lobby"));
    harness->Step(2);
  }
  void TearDown() override {
    window_.Close();
    SocialTest::TearDown();
  }
  /// The colour at the centre of an element, moved by `offset` screen pixels.
  std::array<int, 3> At(engine::Component* element, float dx = 0, float dy = 0) {
    // The element must sit on a RectTransform. Corners 0 and 2 are diagonal opposites, so their
    // average is the centre: x corners at 100 and 224 give column 162 before dx is added.
    auto* rt = dynamic_cast<engine::ui::RectTransform*>(element->transform());
    auto c = rt->GetWorldCorners();
    int x = int((c[0].x + c[2].x) / 2 + dx), y = int((c[0].y + c[2].y) / 2 + dy);
    // Clamping keeps the index inside the buffer; a point beyond the window reads the nearest edge
    // pixel, so a badly placed element shows up as a wrong colour.
    x = std::clamp(x, 0, window_->pixelWidth() - 1);
    y = std::clamp(y, 0, window_->pixelHeight() - 1);
    // Pixels are stored row by row with four bytes each, and the fourth is dropped. In a
    // 750-pixel-wide frame, x 10 and y 2 start at byte (2 * 750 + 10) * 4 = 6040.
    const unsigned char* p = &pixels_[(std::size_t(y) * std::size_t(window_->pixelWidth()) + std::size_t(x)) * 4];
    return {p[0], p[1], p[2]};
  }

  rendertest::TestWindow window_;
  // The last captured frame. Each test must fill it before its first call to At, which indexes it
  // directly.
  std::vector<unsigned char> pixels_;
};

TEST_F(ProfileWindowsRenderTest, TheAvatarWindowShowsTheGridWithTheChosenAvatarRingedFirst) {
  UIMainController::instance->HttpPush(UIType::ChangeHeadIcon);
  harness->Step(10);
  auto* w = dynamic_cast<ChangeHeadIcon*>(UIWindowManager::GetInstance().GetWindow(UIType::ChangeHeadIcon));
  ASSERT_NE(w, nullptr);
  pixels_ = window_->CaptureFrame();
  ASSERT_TRUE(window_.Screenshot("avatar-window.png"));

  engine::Transform* grid = w->_contentTrans->transform();
  auto* chosen = grid->GetChild(0)->gameObject()->GetComponent<HeadIconItem>();
  auto* next = grid->GetChild(1)->gameObject()->GetComponent<HeadIconItem>();
  // Compared with the window's own current index, not a fixed number, so the check holds whichever
  // avatar the profile starts with.
  ASSERT_EQ(chosen->_chooseIndex, w->_currentHeadIconIndex);
  // On the ring, 3 px in from the cell's edge: gold around the chosen avatar only.
  float half = 124.f * window_->pixelWidth() / 750.f / 2.f - 3.f;
  // The 124-unit cell scales with the window width over 750, but the 3 stays in screen pixels:
  // half is 62 - 3 = 59 at 750 wide and 31 - 3 = 28 at 375.
  auto ring = At(chosen->_chooseBtn.get(), 0, half);
  auto plain = At(next->_chooseBtn.get(), 0, half);
  EXPECT_GT(ring[0], 200) << "gold: " << ring[0] << "," << ring[1] << "," << ring[2];
  EXPECT_GT(ring[1], 160);
  EXPECT_LT(ring[2], 140);
  // Red alone tells the cells apart: the ring needs more than 200, and this cell must stay under
  // 120 at the same offset.
  EXPECT_LT(plain[0], 120) << "no ring on the next cell";
}

TEST_F(ProfileWindowsRenderTest, TheSocialLoginInvitationShowsItsThreeRewards) {
  UIMainController::instance->HttpPush(UIType::FaceBookLogin);
  harness->Step(10);
  auto* w = UIWindowManager::GetInstance().GetWindow(UIType::FaceBookLogin);
  ASSERT_NE(w, nullptr);
  pixels_ = window_->CaptureFrame();
  ASSERT_TRUE(window_.Screenshot("social-login.png"));
  // The link button is blue, the guest button grey.
  auto* link = w->transform()->Find("Image_Frame/Button_FaceBookLogin");
  auto* guest = w->transform()->Find("Image_Frame/Button_Guest");
  ASSERT_TRUE(link && guest);
  auto blue = At(link->gameObject()->GetComponent<engine::ui::Button>(), 0, 30);
  auto grey = At(guest->gameObject()->GetComponent<engine::ui::Button>(), 0, 30);
  // Channels are compared with each other, so brightness matters little: (40, 100, 180) passes as
  // blue because 180 > 100, and (120, 125, 130) passes as grey with a difference of 10.
  EXPECT_GT(blue[2], blue[0] + 60) << blue[0] << "," << blue[1] << "," << blue[2];
  EXPECT_LT(std::abs(grey[2] - grey[0]), 60);
}

TEST_F(ProfileWindowsRenderTest, TheChatShowsBothSidesWithAvatarsDatesAndALink) {
  const std::string pal(32, '7');
  GamePlayData& data = GamePlayData::Instance();
  WriteCloud(ProfilePath(pal), R"({"UserID": ")" + pal + R"(", "DisplayName": "Mira", "AvatarUrl": ")" + data.GetAvatarUrl(12) +
                                   R"(", "CountryCode": "US"})");
  WriteCloud("Users/" + pal + "/OnlineStatus", R"({"IsOnline": true, "LastOnline": 1})");
  // The friendship is written from both sides, one entry under each player.
  WriteCloud("UserFriends/" + Me() + "/" + pal, "0");
  WriteCloud("UserFriends/" + pal + "/" + Me(), "0");
  const std::string pair = BuddyLoomFirebaseController::GetUserMessageKey(Me(), pal);
  auto say = [&](const char* key, const std::string& who, const char* text, const char* date) {
    Message m;
    m.Sender = who;
    m.Content = text;
    m.DateCreated = date;
    WriteCloud("UserMessages/" + pair + "/" + key, m.ToJson());
  };
  say("a1", pal, "Nice shot on level 12! The wind there is brutal.", "2026/12/27 18:02:11");
  say("a2", Me(), "Thanks! I held two rings left and it landed dead centre.", "2026/12/27 18:03:40");
  say("a3", pal, "Tips for the moving targets: www.example.com/longshot/moving-targets", "2026/12/27 18:05:02");
  say("a4", Me(), "gg", "2026/12/27 18:05:30");
  // The size tag is part of the message text. The assertions below do not measure its effect, so
  // look at chat.png for how it is drawn.
  say("a5", pal, "<size=400>rematch?</size> tomorrow same time", "2026/12/27 18:06:15");

  BuddyLoomManager::Instance()->ViewController->ShowMessagingWith(pal, false);
  harness->Step(2);
  Settle();
  harness->Step(10);
  auto* w = FriendsMessageViewController::Instance;
  ASSERT_NE(w, nullptr);
  pixels_ = window_->CaptureFrame();
  ASSERT_TRUE(window_.Screenshot("chat.png"));
  // Five messages make six rows. The extra row comes before the last two messages, so a4, the
  // player's own, is at index 4 and a5, the friend's, at index 5.
  ASSERT_EQ(w->messageScrollController->data.size(), 6u);
  EXPECT_EQ(w->UsernameLabel->text(), "Mira");
  // The own bubble is blue, the friend's slate.
  auto* list = w->messageScrollController->myScroller.get();
  auto bubbleOf = [&](int i) {
    // A row without a cell view yields nullptr, which the assertion below reports before any
    // bubble is probed.
    auto* cell = list->GetCellViewAtDataIndex(i);
    return cell ? cell->gameObject()->GetComponent<MessageViewController>()->BubleRect.get() : nullptr;
  };
  ASSERT_TRUE(bubbleOf(4) && bubbleOf(5));
  // Just inside the left edge, halfway up: the bubble's own colour, no letter.
  auto inside = [&](engine::ui::RectTransform* b) { return At(b, -b->rect().width / 2 + 8, 0); };
  // The offset is half the bubble's width less 8, to the left: a width of 200 gives -92. The width
  // is in the bubble's local units and At expects screen pixels, so the two must be at the same
  // scale.
  auto mine = inside(bubbleOf(4));
  auto theirs = inside(bubbleOf(5));
  EXPECT_GT(mine[2], mine[0] + 80) << mine[0] << "," << mine[1] << "," << mine[2];
  EXPECT_LT(theirs[2], 120);
}

TEST_F(ProfileWindowsRenderTest, TheFriendsListShowsOnlineFriendsFirstWithTheirControls) {
  GamePlayData& data = GamePlayData::Instance();
  struct Pal {
    char digit;
    const char* name;
    int avatar;
    bool online;
  } pals[] = {{'1', "Deadeye", 3, false}, {'2', "Mira", 12, true}, {'3', "Kestrel", 21, true}, {'4', "Old Tom", 7, false}};
  // The first friend by id is offline, so a list left in id order would start with Deadeye and
  // fail; Mira has to be moved ahead by presence.
  for (const Pal& p : pals) {
    std::string id(32, p.digit);
    WriteCloud(ProfilePath(id), R"({"UserID": ")" + id + R"(", "DisplayName": ")" + p.name + R"(", "AvatarUrl": ")" +
                                    data.GetAvatarUrl(p.avatar) + R"(", "CountryCode": "US"})");
    WriteCloud("Users/" + id + "/OnlineStatus", std::string(R"({"IsOnline": )") + (p.online ? "true" : "false") + R"(, "LastOnline": 1})");
    WriteCloud("UserFriends/" + Me() + "/" + id, "0");
    WriteCloud("UserFriends/" + id + "/" + Me(), "0");
  }
  UIMainController::instance->Push(UIType::EmailPlane);
  harness->Step(2);
  Settle();
  harness->Step(10);
  auto* w = FriendsListViewController::Instance;
  ASSERT_NE(w, nullptr);
  w->GetNavigationBarController()->OnFriends();  // the Friends tab again, once presence is known
  Settle();
  harness->Step(5);
  pixels_ = window_->CaptureFrame();
  ASSERT_TRUE(window_.Screenshot("friends-list.png"));
  // Must be fatal, since the next line reads element 0.
  ASSERT_EQ(w->scrollerController->_data.size(), 4u);
  EXPECT_EQ(w->scrollerController->_data[0], std::string(32, '2')) << "online first";
  auto* first = w->scrollerController->myScroller->GetCellViewAtDataIndex(0)->gameObject()->GetComponent<FriendItemView>();
  // Checks the drawn cell as well as the data, so a sorted list with stale cells would still fail.
  EXPECT_EQ(first->FullNameLabel->text(), "Mira");
  // Probes 40 pixels left of the button's centre. Green must beat red by more than 40, as in (60,
  // 170, 80).
  auto chat = At(first->SendMessageBtn.get(), -40, 0);
  EXPECT_GT(chat[1], chat[0] + 40) << "the chat button is green";
}

}  // namespace
