// Two devices on one local cloud server: this test is device B; device A is the whole game in a
// process of its own (profile_device). A renames itself and picks avatar 30; B's view of A follows
// through the profile watch and shows the same picture; A quits, and later is killed: each time B
// sees A offline with the time A's connection began. A and B become friends and chat.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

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
#include "tests/platform/cloud/CloudTest.h"
#include "tests/social/FriendsFixture.h"

extern char** environ;

namespace {

/// Device A: the game in a process of its own, its input and output piped to the test.
class DeviceProcess {
 public:
  ~DeviceProcess() { Kill(); }
  bool Start(const std::vector<std::string>& args) {
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, in[1]);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    if (std::getenv("LONGSHOT_QUIET")) posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> all = {PROFILE_DEVICE};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    int rc = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]);
    close(out[1]);
    input_ = in[1];
    output_ = out[0];
    return rc == 0;
  }
  /// The next line it prints; "" when none comes within `seconds` (frames of `step` run meanwhile).
  std::string ReadLine(const std::function<void()>& step, double seconds = 30) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
      if (auto nl = buffer_.find('\n'); nl != std::string::npos) {
        std::string line = buffer_.substr(0, nl);
        buffer_.erase(0, nl + 1);
        return line;
      }
      pollfd p{output_, POLLIN, 0};
      if (poll(&p, 1, 2) > 0) {
        char chunk[256];
        ssize_t n = read(output_, chunk, sizeof chunk);
        if (n <= 0) return "";
        buffer_.append(chunk, std::size_t(n));
      }
      step();
    }
    return "";
  }
  void Say(const std::string& text) {
    std::string line = text + "\n";
    [[maybe_unused]] ssize_t n = write(input_, line.data(), line.size());
  }
  /// Waits for its end; its exit status (-signal when killed).
  int Wait() {
    if (pid_ <= 0) return -1;
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    Close();
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
  }
  void Kill() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      Wait();
    }
    Close();
  }

 private:
  void Close() {
    if (input_ >= 0) close(input_);
    if (output_ >= 0) close(output_);
    input_ = output_ = -1;
  }
  pid_t pid_ = -1;
  int input_ = -1, output_ = -1;
  std::string buffer_;
};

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
    char pattern[] = "/tmp/longshot-two-devices-XXXXXX";
    dir_ = ::mkdtemp(pattern);
    std::vector<std::string> args;
    if (withRules) args = {"--rules", LONGSHOT_SOURCE_DIR "/assets/cloud/rules.json"};
    ASSERT_TRUE(server_.Start(dir_ + "/world", args)) << "longshot-cloud did not start";
    cloud::ServerConnection::Options c;
    c.url = server_.url();
    c.tokenFile = engine::files::Join(harness->dataDir(), "cloud-token.json");
    c.deviceId = engine::Application::deviceUniqueIdentifier();
    cloud::ServerConnection::SetDefault(cloud::ServerConnection::Create(c));
    LoadTables();
    SignIn();
  }
  void TearDown() override {
    a_.Kill();
    harness.reset();
    cloud::ServerConnection::SetDefault(nullptr);
    server_.Stop();
    SocialTest::TearDown();
    std::filesystem::remove_all(dir_);
  }
  std::function<void()> Frames() {
    return [this] {
      harness->Step();
    };
  }
  Ready StartA(std::vector<std::string> extra = {}) {
    std::vector<std::string> args = {"--data-dir", dir_ + "/device-a", "--cloud", server_.url()};
    args.insert(args.end(), extra.begin(), extra.end());
    EXPECT_TRUE(a_.Start(args));
    return Parse(a_.ReadLine(Frames(), 60));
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
  cloudtest::ServerProcess server_;
  DeviceProcess a_;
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
  a_.Say("quit");
  EXPECT_EQ(a_.ReadLine(Frames()), "bye");
  EXPECT_EQ(a_.Wait(), 0);
  ASSERT_TRUE(PresenceOfA(a.id, [](const OnlineStatus& s) { return !s.IsOnline; })) << "A still shows online";
  EXPECT_GE(presence_.LastOnline, a.before);
  EXPECT_LE(presence_.LastOnline, a.online);

  // A comes back, and this time it is killed.
  Ready again = StartA();
  ASSERT_EQ(again.id, a.id) << "the same device";
  ASSERT_TRUE(PresenceOfA(a.id, [](const OnlineStatus& s) { return s.IsOnline; }));
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  a_.Kill();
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
  co.url = server_.url();
  co.tokenFile = dir_ + "/c-token.json";
  co.deviceId = c;
  auto deviceC = cloud::Database::OpenServer(cloud::ServerConnection::Create(co));
  ASSERT_TRUE(StepUntil([&] { return deviceC->connected(); }, 5000));

  setenv("LANG", "zh_CN.UTF-8", 1);
  Ready a = StartA();
  setenv("LANG", "en_US.UTF-8", 1);
  ASSERT_FALSE(a.id.empty()) << "device A did not get ready";
  auto ask = [&](const std::string& line) {
    a_.Say(line);
    return a_.ReadLine(Frames());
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
  a_.Say("send " + me + " hi www.example.com");
  ASSERT_TRUE(StepUntil([&] {
    ++frame;
    if (shownAt < 0 && badge->BadgeObject->activeSelf()) shownAt = frame;
    return shownAt >= 0 && heardAt >= 0;
  }, 5000));
  EXPECT_LE(shownAt - heardAt, 3) << "frames from B's client hearing of the count to the badge";
  EXPECT_EQ(badge->BadgeLabel->text(), "1");
  EXPECT_EQ(a_.ReadLine(Frames()).rfind("sent ", 0), 0u);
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

  a_.Say("quit");
  EXPECT_EQ(a_.ReadLine(Frames()), "bye");
  deviceC.reset();
}

}  // namespace
