// A second device for the two-device checks: the whole game, headless, from its first scene, on a
// cloud server shared with the test, driven as a player would drive it.
//
//   profile_device --data-dir DIR --cloud URL [--name NAME --avatar N]
//
// It starts with the online choice made, signs in, waits until the server shows it online, and
// with --name and --avatar opens the avatar window, picks avatar N, types NAME and saves. Then it
// prints "ready <device id> <ms before sign-in> <ms once online>" (milliseconds since 1970 UTC) and
// keeps running until its input says "quit" (it then quits as the game does, and prints "bye") or
// it is killed.
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <thread>

#include "app/windows/UIMainController.h"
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

bool QuitAsked() {
  pollfd p{0, POLLIN, 0};
  if (poll(&p, 1, 0) <= 0) return false;
  char buffer[64] = {};
  ssize_t n = read(0, buffer, sizeof buffer - 1);
  return n <= 0 || std::strstr(buffer, "quit") != nullptr;  // a closed input counts as quit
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
  while (!QuitAsked()) {
    h.Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  engine::Engine::Get().Quit();
  cloud::ServerConnection::SetDefault(nullptr);
  std::printf("bye\n");
  std::fflush(stdout);
  return 0;
}
