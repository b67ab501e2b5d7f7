// Two devices on one local cloud server: this test is device B; device A is the whole game in a
// process of its own (profile_device). A renames itself and picks avatar 30; B's view of A follows
// through the profile watch and shows the same picture; A quits, and later is killed: each time B
// sees A offline with the time A's connection began. A and B become friends and chat.

#include <chrono>
#include <cstdio>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/utility/GameUtility.h"
#include "app/utility/ResourceManager.h"
#include "data/GamePlayData.h"
#include "platform/cloud/Database.h"
#include "platform/cloud/ServerConnection.h"
#include "platform/engine/Application.h"
#include "platform/engine/Files.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/MainThread.h"
#include "platform/engine/render/Sprite.h"
#include "platform/engine/render/Texture2D.h"
#include "platform/engine/ui/RawImage.h"
#include "platform/engine/ui/InputField.h"
#include "platform/engine/ui/PointerEventData.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/TextLayout.h"
#include "platform/listview/ListView.h"
#include "platform/os/System.h"
#include "social/BuddyLoomConstants.h"
#include "social/BuddyLoomManager.h"
#include "social/BuddyLoomSolution.h"
#include "social/BuddyLoomViewController.h"
#include "social/OnlineStatus.h"
#include "social/views/BuddyLoomBadgeController.h"
#include "social/windows/FriendsMessageViewController.h"
#include "social/windows/MessageScrollerController.h"
#include "social/windows/MessageViewController.h"
#include "social/windows/OpenHyperlinks.h"
#include "social/PersonaLoomManager.h"
#include "social/PersonaLoomSettings.h"
#include "social/ProfileCacheManager.h"
#include "social/views/FriendsAvatarViewController.h"
#include "tests/devices/LocalCloud.h"
#include "tests/platform/cloud/CloudTest.h"
#include "tests/social/FriendsFixture.h"

namespace {

struct Ready {
  std::string id;
  int64_t before = 0, online = 0;
};

Ready Parse(const std::string& line) {
  std::istringstream in(line);
  std::string word;
  Ready r;
  in >> word >> r.id >> r.before >> r.online;
  return word == "ready" ? r : Ready{};
}

class TwoDevicesTest : public SocialTest {
 protected:
  void SetUp() override {
    withStartupObject = true;
    SocialTest::SetUp();
    std::vector<std::string> args;
    if (withRules) args = {"--rules", LONGSHOT_SOURCE_DIR "/assets/cloud/rules.json"};
    world_ = std::make_unique<devtest::LocalCloud>("two-devices", args);
    ASSERT_TRUE(world_->running()) << "longshot-cloud did not start";
    dir_ = world_->folder();
    devtest::ConnectTo(world_->url(), engine::files::Join(harness->dataDir(), "cloud-token.json"));
    LoadTables();
    SignIn();
  }
  void TearDown() override {
    if (a_) a_->Kill();
    a_.reset();
    harness.reset();
    cloud::ServerConnection::SetDefault(nullptr);
    world_.reset();
    SocialTest::TearDown();
  }
  std::function<void()> Frames() {
    return [this] {
      harness->Step();
    };
  }
  Ready StartA(std::vector<std::string> extra = {}) {
    std::vector<std::string> args = {"--data-dir", dir_ + "/device-a", "--cloud", world_->url()};
    args.insert(args.end(), extra.begin(), extra.end());
    a_ = std::make_unique<cloudtest::Peer>(PROFILE_DEVICE, args);
    EXPECT_TRUE(a_->started());
    return Parse(a_->Line(60, Frames()));
  }
  /// A's presence as B's listener last saw it, waiting until `ok` holds.
  bool PresenceOfA(const std::string& id, const std::function<bool(const OnlineStatus&)>& ok) {
    if (watched_ != id) {
      watched_ = id;
      cloud().GetReference("Users/" + id + "/OnlineStatus").AddValueListener(cloud::ValueHandler([this](const cloud::ValueChangedEventArgs& e) {
        presence_ = OnlineStatus::FromJson(e.snapshot.GetRawJsonValue());
      }));
    }
    return StepUntil([&] { return ok(presence_); }, 5000);
  }

  /// Set before SetUp: the server enforces the shipped access rules.
  bool withRules = false;
  std::string dir_;
  std::unique_ptr<devtest::LocalCloud> world_;
  std::unique_ptr<cloudtest::Peer> a_;
  std::string watched_;
  OnlineStatus presence_;
};

TEST_F(TwoDevicesTest, ARenameAndAvatarReachTheOtherDeviceAndLeavingShowsTheConnectionsStart) {
  // B shows A before knowing anything of A: the default avatar, no name.
  auto* row = engine::GameObject::Create("FriendRow");
  auto* view = row->AddComponent<FriendsAvatarViewController>();
  view->AvatarImage = row->AddComponent<engine::ui::RawImage>();
  engine::Texture* fallback = module->PROFILE_SETTING()->DefaultAvatarTexture.get();

  Ready a = StartA({"--name", "Deadeye", "--avatar", "30"});
  ASSERT_FALSE(a.id.empty()) << "device A did not get ready";
  ASSERT_NE(a.id, Me()) << "two data folders are two devices";
  view->LoadAvatar("nobody-yet");
  EXPECT_EQ(view->AvatarImage->texture(), fallback);

  // B watches A: the profile A stored arrives, and every view of A that hears it follows.
  profileEvents.clear();
  cache->AddProfileListner(a.id);
  ASSERT_TRUE(StepUntil([&] { return !profileEvents.empty(); }, 5000)) << "the watch delivered nothing";
  const Profile seen = profileEvents.back();
  EXPECT_EQ(seen.UserID, a.id);
  EXPECT_EQ(seen.DisplayName, "Deadeye");
  GamePlayData& data = GamePlayData::Instance();
  EXPECT_EQ(seen.AvatarUrl, data.GetAvatarUrl(30));
  view->LoadAvatar(seen.UserID);
  Settle();
  engine::Sprite* thirty = ResourceManager::GetInstance().GetBuiltInAvatarSprite(30);
  ASSERT_NE(thirty, nullptr);
  EXPECT_EQ(view->AvatarImage->texture(), static_cast<engine::Texture*>(thirty->texture()))
      << "B shows avatar 30's picture, the one A picked";

  // A quits as the game does: B sees it offline, last online when its connection began.
  ASSERT_TRUE(PresenceOfA(a.id, [](const OnlineStatus& s) { return s.IsOnline; }));
  a_->Say("quit");
  EXPECT_EQ(a_->Line(30, Frames()), "bye");
  EXPECT_EQ(a_->Quit(), 0);
  ASSERT_TRUE(PresenceOfA(a.id, [](const OnlineStatus& s) { return !s.IsOnline; })) << "A still shows online";
  EXPECT_GE(presence_.LastOnline, a.before);
  EXPECT_LE(presence_.LastOnline, a.online);

  // A comes back, and this time it is killed.
  Ready again = StartA();
  ASSERT_EQ(again.id, a.id) << "the same device";
  ASSERT_TRUE(PresenceOfA(a.id, [](const OnlineStatus& s) { return s.IsOnline; }));
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  a_->Kill();
  ASSERT_TRUE(PresenceOfA(a.id, [](const OnlineStatus& s) { return !s.IsOnline; })) << "a killed A still shows online";
  EXPECT_GE(presence_.LastOnline, again.before) << "the second connection's start";
  EXPECT_LE(presence_.LastOnline, again.online);
}


// A and B become friends and chat, each in a language of its own: A (zh-CN) is the game in a
// process of its own, B (en-US) this test with the lobby open; a third device C is a second client
// of this process. Every step goes through the server and its access rules.
class FriendsOnTwoDevicesTest : public TwoDevicesTest {
 protected:
  void SetUp() override {
    withRules = true;
    TwoDevicesTest::SetUp();
  }
};

TEST_F(FriendsOnTwoDevicesTest, BefriendChatBadgeLinkAvatarOrderAndDatesAcrossLanguages) {
  const char* was = std::getenv("LANG");
  const std::string lang = was ? was : "";
  struct Restore {
    const char* was;
    std::string lang;
    ~Restore() {
      if (was) setenv("LANG", lang.c_str(), 1);
      else unsetenv("LANG");
      engine::Application::ReloadLocale();
    }
  } restore{was, lang};
  setenv("LANG", "en_US.UTF-8", 1);
  engine::Application::ReloadLocale();
  ASSERT_TRUE(harness->LoadScene("Lobby"));
  harness->Step(2);
  const std::string me = Me(), c = std::string(32, 'c');
  cloud::ServerConnection::Options co;
  co.url = world_->url();
  co.tokenFile = dir_ + "/c-token.json";
  co.deviceId = c;
  auto deviceC = cloud::Database::OpenServer(cloud::ServerConnection::Create(co));
  ASSERT_TRUE(StepUntil([&] { return deviceC->connected(); }, 5000));

  setenv("LANG", "zh_CN.UTF-8", 1);
  Ready a = StartA();
  setenv("LANG", "en_US.UTF-8", 1);
  ASSERT_FALSE(a.id.empty()) << "device A did not get ready";
  auto ask = [&](const std::string& line) {
    a_->Say(line);
    return a_->Line(30, Frames());
  };
  // A's lists fill from the server as its answers come; under load that can outlast A's settling,
  // so a list is asked again until it shows what it should (or ten seconds pass).
  auto askUntil = [&](const std::string& line, const std::string& expected) {
    std::string got;
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    do got = ask(line);
    while (got != expected && std::chrono::steady_clock::now() < end);
    return got;
  };

  // Never one-sided: a failed write, and a write the server refuses (an id no device claimed).
  EXPECT_EQ(ask("befriend " + me + " fail"), "befriend 0");
  EXPECT_EQ(ask("befriend " + std::string(32, 'e')), "befriend 0");
  Settle();
  EXPECT_FALSE(ReadCloud("UserFriends/" + me + "/" + a.id).exists()) << "no edge after a failed add";
  EXPECT_EQ(ask("befriend " + me), "befriend 1");
  EXPECT_EQ(ask("befriend " + c), "befriend 1");
  EXPECT_TRUE(ReadCloud("UserFriends/" + me + "/" + a.id).exists());
  BuddyLoomManager* friends = BuddyLoomManager::Instance();
  friends->SolutionController->AddFriendsListListner();

  // A's message raises B's badge in the frame B's client hears of it.
  auto* badge = engine::GameObject::Find("Button_Gift")->GetComponent<BuddyLoomBadgeController>();
  ASSERT_FALSE(badge->BadgeObject->activeSelf());
  int frame = 0, heardAt = -1, shownAt = -1;
  cloud().GetReference("UnreadMessages/" + me).AddValueListener(cloud::ValueHandler([&](const cloud::ValueChangedEventArgs& e) {
    if (heardAt < 0 && e.snapshot.Child(a.id).exists()) heardAt = frame;
  }));
  a_->Say("send " + me + " hi www.example.com");
  ASSERT_TRUE(StepUntil([&] {
    ++frame;
    if (shownAt < 0 && badge->BadgeObject->activeSelf()) shownAt = frame;
    return shownAt >= 0 && heardAt >= 0;
  }, 5000));
  EXPECT_LE(shownAt - heardAt, 3) << "frames from B's client hearing of the count to the badge";
  EXPECT_EQ(badge->BadgeLabel->text(), "1");
  EXPECT_EQ(a_->Line(30, Frames()).rfind("sent ", 0), 0u);
  EXPECT_EQ(ask("send " + c + " hello C").rfind("sent ", 0), 0u);

  // B opens the chat: the message once, with A's avatar, a link that opens, a date; the badge drops.
  os::System::ClearRecords();
  friends->ViewController->ShowMessagingWith(a.id, false);
  auto* w = FriendsMessageViewController::Instance;
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(StepUntil([&] { return w->messageScrollController->data.size() == 2; }, 5000));
  Settle();
  EXPECT_EQ(w->messageScrollController->data.size(), 2u) << "once";
  auto* cell = w->messageScrollController->myScroller->GetCellViewAtDataIndex(1);
  ASSERT_NE(cell, nullptr);
  auto* bubble = cell->gameObject()->GetComponent<MessageViewController>();
  EXPECT_EQ(bubble->CurrentMessage.Content, "hi www.example.com");
  EXPECT_NE(bubble->AvatarView->AvatarImage->texture(), module->PROFILE_SETTING()->DefaultAvatarTexture.get()) << "A's avatar";
  ASSERT_EQ(bubble->BodyText->links().size(), 1u);
  engine::ui::PointerEventData tap;
  tap.position = LinkPoint(*bubble->BodyText, 0);
  bubble->LinksChecker->OnPointerClick(tap);
  EXPECT_EQ(os::System::openedUrls(), std::vector<std::string>{"https://www.example.com"});
  EXPECT_FALSE(bubble->DateText->text().empty()) << "B reads the date A wrote in zh-CN";
  EXPECT_EQ(bubble->DateText->text(), BuddyLoom::LocalDateText(bubble->CurrentMessage.DateCreated, "yyyy/MM/dd HH:mm:ss"));
  EXPECT_TRUE(StepUntil([&] { return !badge->BadgeObject->activeSelf(); }, 5000)) << "opening the chat cleared the count";

  // B answers: A's conversations tab moves B to the top, and A reads B's date.
  EXPECT_EQ(askUntil("conversations", "conversations " + c + " " + me), "conversations " + c + " " + me);
  w->MessageInput->SetText("hello back");
  w->UploadMessage();
  ASSERT_TRUE(StepUntil([&] { return w->messageScrollController->data.size() == 3; }, 5000));
  Settle();
  EXPECT_EQ(askUntil("conversations", "conversations " + me + " " + c), "conversations " + me + " " + c);
  std::string date = ask("date " + me);
  EXPECT_EQ(date.rfind("date ", 0), 0u);
  EXPECT_GT(date.size(), std::string("date ").size()) << "A reads the date B wrote in en-US";

  a_->Say("quit");
  EXPECT_EQ(a_->Line(30, Frames()), "bye");
  deviceC.reset();
}

}  // namespace
