// Budgets of friends and chat: the chat opened on 200 messages (load and two-pass layout) within
// 5 ms headless; a message written by device A shown in device B's open chat within 20 ms over
// loopback plus at most 3 frames; the friends list of 200 rebuilt within 1 ms.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "platform/cloud/Database.h"
#include "platform/cloud/ServerConnection.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Harness.h"
#include "platform/engine/Input.h"
#include "platform/engine/Objects.h"
#include "platform/engine/Resources.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/CanvasScaler.h"
#include "platform/engine/ui/RectTransform.h"
#include "social/BuddyLoomFirebaseController.h"
#include "social/BuddyLoomManager.h"
#include "social/BuddyLoomSolution.h"
#include "social/PersonaLoomManager.h"
#include "social/PersonaLoomSolution.h"
#include "social/ProfileCacheManager.h"
#include "social/windows/FriendsListViewController.h"
#include "social/windows/FriendsMessageViewController.h"
#include "social/windows/MessageScrollerController.h"
#include "tests/devices/LocalCloud.h"

namespace {

using Clock = std::chrono::steady_clock;

/// A signed-in device with the profile and friends modules and a screen-space canvas.
struct Device {
  engine::testing::Harness harness;
  PersonaLoomManager* module = nullptr;
  BuddyLoomManager* friends = nullptr;
  engine::GameObject* canvas = nullptr;

  /// With `server`, the device is a client of that local server; else of the embedded store.
  explicit Device(const devtest::LocalCloud* server = nullptr) {
    devtest::UseServer(server ? server->url() : "", server ? server->folder() + "/b-token.json" : "");
    engine::Input::SetScreenSize(750, 1334);
    auto* services = engine::GameObject::Create("Services");
    engine::DontDestroyOnLoad(services);
    module = services->AddComponent<PersonaLoomManager>();
    services->AddComponent<ProfileCacheManager>();
    friends = engine::GameObject::Create("BuddyLoom")->AddComponent<BuddyLoomManager>();
    engine::DontDestroyOnLoad(friends->gameObject());
    devtest::StepUntil(harness, [&] { return module->IsInitReported(); });
    module->PROFILE_SOLUTION()->CheckLogin();
    devtest::StepUntil(harness, [&] { return module->IsUserLogined() && !module->PROFILE_CONTROLLER().userData.empty(); });
    canvas = engine::GameObject::Create("Canvas");
    canvas->AddComponent<engine::ui::Canvas>();
    canvas->AddComponent<engine::ui::CanvasScaler>();
  }
  ~Device() { cloud::ServerConnection::SetDefault(nullptr); }
  template <class T>
  T* Window(const char* path) {
    auto* prefab = engine::Resources::Load<engine::GameObject>(path);
    if (!prefab) return nullptr;
    engine::GameObject* w = engine::Instantiate(prefab, canvas->transform(), false);
    harness.Step();
    return w->GetComponent<T>();
  }
  std::shared_ptr<cloud::Database> db() { return cloud::Database::DefaultInstance(); }
  void Write(const std::string& path, const std::string& json) {
    auto t = db()->GetReference(path).SetRawJsonValueAsync(json);
    devtest::StepUntil(harness, [&] { return t->isDone(); });
  }
};

std::string Peer(char c) { return std::string(32, c); }

std::string Text(const std::string& sender, int i) {
  Message m;
  m.Sender = sender;
  m.Content = "Message " + std::to_string(i) + (i % 3 ? " about the wind at www.example.com/level" : " gg, rematch tomorrow?");
  m.DateCreated = "2026/12/27 18:00:00";
  return m.ToJson();
}

void BM_ChatOpenWith200Messages(benchmark::State& state) {
  Device d;
  const std::string me = engine::Application::deviceUniqueIdentifier(), pal = Peer('7');
  const std::string pair = BuddyLoomFirebaseController::GetUserMessageKey(me, pal);
  // Both profiles exist, as they do for players who chat: the bubbles' avatars come from the cache.
  d.Write("Users/" + pal + "/Profile", R"({"UserID": ")" + pal + R"(", "DisplayName": "Mira", "AvatarUrl": "", "CountryCode": "US"})");
  for (int i = 0; i < 200; ++i) {
    char key[16];
    std::snprintf(key, sizeof key, "m%04d", i);
    d.Write("UserMessages/" + pair + "/" + key, Text(i % 2 ? me : pal, i));
  }
  auto* chat = d.Window<FriendsMessageViewController>("Prefabs/UIWindows/Canvas(FriendsMessage)");
  if (!chat) return state.SkipWithError("no chat window");
  double total = 0;
  for (auto _ : state) {
    auto start = Clock::now();
    chat->LoadUserMessages(pal, false);
    devtest::StepUntil(d.harness, [&] { return chat->messageScrollController->data.size() == 201; });
    double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    state.SetIterationTime(ms / 1000);
    total += ms;
    state.PauseTiming();
    chat->gameObject()->SetActive(false);  // closing: the list empties, the listener stops
    chat->gameObject()->SetActive(true);
    d.harness.Step();
    state.ResumeTiming();
  }
  state.counters["ms"] = total / double(state.iterations());
  state.counters["budget_ms"] = 5;
}
BENCHMARK(BM_ChatOpenWith200Messages)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

void BM_MessageFromAShownInB(benchmark::State& state) {
  devtest::LocalCloud server("bench-friends", {}, false);
  if (!server.running()) return state.SkipWithError("no server");
  Device d(&server);
  cloud::ServerConnection::Options a;
  a.url = server.url();
  a.tokenFile = server.folder() + "/a-token.json";
  a.deviceId = Peer('a');
  auto deviceA = cloud::Database::OpenServer(cloud::ServerConnection::Create(a));
  devtest::StepUntil(d.harness, [&] { return deviceA->connected(); });
  const std::string me = engine::Application::deviceUniqueIdentifier(), pair = BuddyLoomFirebaseController::GetUserMessageKey(me, a.deviceId);
  auto* chat = d.Window<FriendsMessageViewController>("Prefabs/UIWindows/Canvas(FriendsMessage)");
  if (!chat) return state.SkipWithError("no chat window");
  chat->LoadUserMessages(a.deviceId, false);
  devtest::StepUntil(d.harness, [&] { return d.friends->SolutionController->IsListeningTo(a.deviceId); });
  d.harness.Step(5);
  // When B's client hears of a message: a listener of its own on the conversation, in the frame
  // the event is handed out (the chat's listener hears it in that same hand-out).
  int frame = 0, heardAt = -1;
  cloud::ChildHandler heard([&](const cloud::ChildChangedEventArgs&) { heardAt = frame; });
  d.db()->GetReference("UserMessages/" + pair).AddChildAddedListener(heard);
  double totalMs = 0, worstFrames = 0;
  int i = 0;
  for (auto _ : state) {
    std::size_t before = chat->messageScrollController->data.size();
    heardAt = -1;
    auto start = Clock::now();
    deviceA->GetReference("UserMessages/" + pair).Push().SetRawJsonValueAsync(Text(a.deviceId, i++));
    if (!devtest::StepUntil(d.harness, [&] { return chat->messageScrollController->data.size() > before; }, 5, &frame))
      return state.SkipWithError("never shown");
    double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    state.SetIterationTime(ms / 1000);
    totalMs += ms;
    // Heard during the step that began at `heardAt`; 0 when shown in that same frame.
    if (heardAt >= 0) worstFrames = std::max(worstFrames, double(frame - 1 - heardAt));
  }
  d.db()->GetReference("UserMessages/" + pair).RemoveChildAddedListener(heard);
  state.counters["ms"] = totalMs / double(state.iterations());
  state.counters["budget_ms"] = 20;
  // Frames from B's client hearing of the message to the chat showing it (budget 3).
  state.counters["frames_after_receipt_worst"] = worstFrames;
  deviceA.reset();
}
BENCHMARK(BM_MessageFromAShownInB)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(100);

void BM_FriendsListOf200Rebuilt(benchmark::State& state) {
  Device d;
  auto* list = d.Window<FriendsListViewController>("Prefabs/UIWindows/Canvas(FirendsList)");
  if (!list) return state.SkipWithError("no friends list");
  FriendsSystemData& data = d.friends->FirebaseController->FRIENDS_SYSTEM_DATA();
  for (int i = 0; i < 200; ++i) {
    char id[40];
    std::snprintf(id, sizeof id, "%032x", i + 1);
    data.FriendsList.push_back(id);
    data.FriendsOnlineStatus[id] = OnlineStatus{i % 3 == 0, 0};
    data.ConversationList[id] = 1000 + i;
  }
  for (auto _ : state) list->LoadListContent();
  state.counters["rows"] = double(list->scrollerController->_data.size());
  state.counters["budget_ms"] = 1;
}
BENCHMARK(BM_FriendsListOf200Rebuilt)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
