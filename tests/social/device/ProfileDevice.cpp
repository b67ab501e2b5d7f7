// A second device for the two-device checks: the whole game, headless, from its first scene, on a
// cloud server shared with the test, driven as a player would drive it.
//
//   profile_device --data-dir DIR --cloud URL [--name NAME --avatar N]
//
// It starts with the online choice made, signs in, waits until the server shows it online, and
// with --name and --avatar opens the avatar window, picks avatar N, types NAME and saves. Then it
// prints "ready <device id> <ms before sign-in> <ms once online>" (milliseconds since 1970 UTC) and
// keeps running, doing what its input asks, one line each, until it says "quit" (it then quits as
// the game does, and prints "bye") or it is killed:
//   befriend ID [fail]  adds a friend (with "fail" its first write fails); "befriend 0|1 <edges>"
//   send ID TEXT        opens the chat with ID, types TEXT, presses Send, waits until the message
//                       shows; "sent <ms when Send was pressed>"
//   conversations       the friends list on its conversations tab; "conversations ID..."
//   date ID             the chat with ID; "date <the last message's date as shown>"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "app/windows/UIMainController.h"
#include "social/BuddyLoomFirebaseController.h"
#include "social/BuddyLoomManager.h"
#include "social/BuddyLoomMessages.h"
#include "social/BuddyLoomViewController.h"
#include "social/windows/FriendsListViewController.h"
#include "social/windows/FriendsMessageViewController.h"
#include "social/windows/MessageScrollerController.h"
#include "social/windows/MessageViewController.h"
#include "platform/engine/ui/Text.h"
#include "platform/listview/ListView.h"
#include "tests/devices/CommandInput.h"
#include <sstream>
#include "app/windows/UIWindowManager.h"
#include "data/GamePlayData.h"
#include "platform/cloud/Database.h"
#include "platform/cloud/ServerConnection.h"
#include "platform/engine/Application.h"
#include "platform/engine/DateTime.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Files.h"
#include "platform/engine/Harness.h"
#include "platform/engine/Input.h"
#include "platform/engine/MainThread.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/InputField.h"
#include "platform/engine/ui/TestPointer.h"
#include "social/PersonaLoomManager.h"
#include "social/windows/ChangeHeadIcon.h"

namespace {

int64_t NowMs() { return int64_t(engine::Clock::UtcNow().SecondsSince1970() * 1000.0); }

/// Runs frames (keeping up with the server's answers) until `done`, for at most `seconds` of wall time.
bool RunUntil(engine::testing::Harness& h, const std::function<bool()>& done, double seconds = 20) {
  auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    h.Step();
    if (engine::MainThread::Pending() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

bool InLobby() {
  return engine::SceneManager::GetActiveScene().name == "Lobby" && UIMainController::instance &&
         UIMainController::instance->GetCurrentUIType() == UIType::GameLobby;
}

/// The server holds `path` with a value for which `ok` holds.
bool ServerShows(engine::testing::Harness& h, const std::string& path, const std::function<bool(const cloud::DataSnapshot&)>& ok) {
  for (int attempt = 0; attempt < 200; ++attempt) {
    auto read = cloud::Database::DefaultInstance()->GetReference(path).GetValueAsync();
    if (!RunUntil(h, [&] { return read->isDone(); }, 5)) return false;
    if (read->isCompletedSuccessfully() && ok(read->result())) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

void Say(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

/// Runs frames until nothing is waiting for a while (answers of the server included).
void Settle(engine::testing::Harness& h) {
  int quiet = 0;
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (quiet < 20 && std::chrono::steady_clock::now() < end) {
    h.Step();
    quiet = engine::MainThread::Pending() == 0 ? quiet + 1 : 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

/// Closes what the start put over the lobby (the daily reward, invitations), as a player would.
void ClosePopUps(engine::testing::Harness& h) {
  for (int i = 0; i < 8 && UIMainController::instance->GetCurrentHTTPUIType() != UIType::UnKnown; ++i) {
    UIMainController::instance->HttpPop();
    h.Step();
  }
}

FriendsMessageViewController* OpenChat(engine::testing::Harness& h, const std::string& id) {
  ClosePopUps(h);
  if (FriendsMessageViewController* w = FriendsMessageViewController::Instance)
    if (w->gameObject()->activeInHierarchy()) UIMainController::instance->Pop();
  BuddyLoomManager::Instance()->ViewController->ShowMessagingWith(id, false);
  Settle(h);
  return FriendsMessageViewController::Instance;
}

void Command(engine::testing::Harness& h, const std::string& line) {
  std::istringstream in(line);
  std::string word, id;
  in >> word >> id;
  BuddyLoomManager* friends = BuddyLoomManager::Instance();
  if (!friends) return Say("error no friends module");
  const std::string me = engine::Application::deviceUniqueIdentifier();
  if (word == "befriend") {
    std::string how;
    in >> how;
    if (how == "fail") cloud::Database::DefaultInstance()->faults().Set(cloud::DatabaseOperation::Update, cloud::Fault::Fail("injected", 1));
    bool done = false, ok = false;
    friends->ForceAddToFriend(id, [&](const AddToFriendsCallback& r) {
      done = true;
      ok = r.IsSuccess;
    });
    RunUntil(h, [&] { return done; }, 5);
    Settle(h);
    return Say(std::string("befriend ") + (ok ? "1" : "0"));
  }
  if (word == "send") {
    std::string text;
    std::getline(in, text);
    if (!text.empty() && text[0] == ' ') text.erase(0, 1);
    FriendsMessageViewController* w = OpenChat(h, id);
    if (!w) return Say("error no chat window");
    std::size_t before = w->messageScrollController->data.size();
    w->MessageInput->SetText(text);
    auto at = engine::ui::TestPointer::ScreenPoint(*w->sendMessageBtn->gameObject());
    if (!at) return Say("error no Send button on screen");
    int64_t pressed = NowMs();
    engine::ui::TestPointer::Down(*at);
    engine::ui::TestPointer::Up(*at);
    const bool shown = RunUntil(h, [&] { return w->messageScrollController->data.size() > before; }, 5);
    if (!shown) return Say("error the message never showed");
    Settle(h);  // the peer's counter and the conversation lists too
    return Say("sent " + std::to_string(pressed));
  }
  if (word == "conversations") {
    if (!FriendsListViewController::IsShowingConversationList()) {
      ClosePopUps(h);
      if (FriendsMessageViewController* w = FriendsMessageViewController::Instance)
        if (w->gameObject()->activeInHierarchy()) UIMainController::instance->Pop();
      UIMainController::instance->Push(UIType::EmailPlane);
      h.Step(2);
      if (FriendsListViewController* list = FriendsListViewController::Instance) list->GetNavigationBarController()->OnMessanger();
    }
    Settle(h);
    std::string out = "conversations";
    if (FriendsListViewController* list = FriendsListViewController::Instance)
      for (const auto& peer : list->scrollerController->_data) out += " " + peer;
    return Say(out);
  }
  if (word == "date") {
    FriendsMessageViewController* w = OpenChat(h, id);
    if (!w) return Say("error no chat window");
    auto& data = w->messageScrollController->data;
    auto* cell = w->messageScrollController->myScroller->GetCellViewAtDataIndex(int(data.size()) - 1);
    auto* bubble = cell ? cell->gameObject()->GetComponent<MessageViewController>() : nullptr;
    return Say("date " + (bubble ? bubble->DateText->text() : std::string()));
  }
  Say("error unknown command " + word);
}

int Fail(const char* what) {
  std::fprintf(stderr, "profile_device: %s\n", what);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::string dataDir, url, name;
  int avatar = 0;
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string a = argv[i];
    if (a == "--data-dir") dataDir = argv[i + 1];
    else if (a == "--cloud") url = argv[i + 1];
    else if (a == "--name") name = argv[i + 1];
    else if (a == "--avatar") avatar = std::atoi(argv[i + 1]);
  }
  if (dataDir.empty() || url.empty()) return Fail("usage: profile_device --data-dir DIR --cloud URL [--name NAME --avatar N]");

  engine::testing::Harness h(dataDir);
  engine::Input::SetScreenSize(750, 1334);
  cloud::ServerConnection::Options c;
  c.url = url;
  c.tokenFile = engine::files::Join(dataDir, "cloud-token.json");
  c.deviceId = engine::Application::deviceUniqueIdentifier();
  cloud::ServerConnection::SetDefault(cloud::ServerConnection::Create(c));
  engine::Prefs::SetInt("DeservedOnline", 1);
  const std::string me = engine::Application::deviceUniqueIdentifier();

  int64_t before = NowMs();
  if (!h.LoadScene("Splash")) return Fail("no first scene");
  auto signedIn = [] {
    PersonaLoomManager* m = PersonaLoomManager::Instance();
    return InLobby() && m && m->IsUserLogined() && !m->PROFILE_CONTROLLER().userData.empty();
  };
  if (!RunUntil(h, signedIn)) return Fail("never signed in to the lobby");
  if (!ServerShows(h, "Users/" + me + "/OnlineStatus/IsOnline", [](const auto& s) { return s.value().boolValue(); }))
    return Fail("never shown online");
  int64_t online = NowMs();

  if (!name.empty() && avatar > 0) {
    UIMainController::instance->HttpPush(UIType::ChangeHeadIcon);
    h.Step(2);
    auto* window = dynamic_cast<ChangeHeadIcon*>(UIWindowManager::GetInstance().GetWindow(UIType::ChangeHeadIcon));
    if (!window) return Fail("no avatar window");
    window->UpdateChooseIconIndex(avatar);  // what a press on that cell does
    window->_nameInputField->SetText(name);
    auto at = engine::ui::TestPointer::ScreenPoint(*window->_sureBtn->gameObject());
    if (!at) return Fail("no Sure button on screen");
    engine::ui::TestPointer::Down(*at);
    engine::ui::TestPointer::Up(*at);
    const std::string picture = GamePlayData::Instance().GetAvatarUrl(avatar);
    if (!ServerShows(h, "Users/" + me + "/Profile", [&](const auto& s) {
          return s.Child("DisplayName").ToString() == name && s.Child("AvatarUrl").ToString() == picture;
        }))
      return Fail("the new name and avatar never reached the server");
  }

  std::printf("ready %s %lld %lld\n", me.c_str(), (long long)before, (long long)online);
  std::fflush(stdout);
  std::string input;
  for (;;) {
    std::optional<std::string> line = devtest::NextCommand(input);
    if (line && *line == "quit") break;
    if (line) Command(h, *line);
    h.Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  engine::Engine::Get().Quit();
  cloud::ServerConnection::SetDefault(nullptr);
  std::printf("bye\n");
  std::fflush(stdout);
  return 0;
}
