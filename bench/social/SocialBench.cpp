// Budgets: sign-in to the own profile ready within 10 ms, on the embedded store and over loopback
// to a local cloud server (frames run back to back; the sign-in flow has no waits of its own), a
// lookup of a cached profile within 1 us, and a lobby frame with the profile module signed in and
// watching presence within 0.05 ms.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "app/events/EventDispatcher.h"
#include "app/events/EventStringEnum.h"
#include "app/windows/UIMainController.h"
#include "platform/cloud/Database.h"
#include "platform/cloud/ServerConnection.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Harness.h"
#include "platform/engine/Input.h"
#include "platform/engine/MainThread.h"
#include "platform/engine/Objects.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/SceneManager.h"
#include "social/PersonaLoomManager.h"
#include "social/PersonaLoomSolution.h"
#include "social/ProfileCacheManager.h"
#include "tests/devices/LocalCloud.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Device {
  engine::testing::Harness harness;
  PersonaLoomManager* module = nullptr;
  ProfileCacheManager* cache = nullptr;
  int profileEvents = 0;

  Device() {
    auto* services = engine::GameObject::Create("Services");
    engine::DontDestroyOnLoad(services);
    module = services->AddComponent<PersonaLoomManager>();
    cache = services->AddComponent<ProfileCacheManager>();
    static int key;
    EventDispatcher::GetInstance().GetEventManagerInstance().AddEventListener(
        EventStringEnum::OnUserProfileUpdated, Listener<Profile>(&key, [this](const Profile&) { ++profileEvents; }));
    devtest::StepUntil(harness, [&] { return module->IsInitReported(); });
  }
  bool SignIn() {
    int before = profileEvents;
    module->PROFILE_SOLUTION()->CheckLogin();
    return devtest::StepUntil(harness, [&] { return profileEvents > before; });
  }
};

void SignInToProfileReady(benchmark::State& state, bool returning, const devtest::LocalCloud* server = nullptr) {
  double total = 0, signedIn = 0;
  for (auto _ : state) {
    devtest::ResetCloudClients();
    if (server) {
      // Each iteration is a new device of that server, signing in for the first time.
      cloud::ServerConnection::Options c;
      c.url = server->url();
      cloud::ServerConnection::SetDefault(cloud::ServerConnection::Create(c));
    }
    auto device = std::make_unique<Device>();
    // A new device's one-time costs (its id made and forced to disk, the store's first write)
    // come before the sign-in in a real run: paid here.
    engine::Application::deviceUniqueIdentifier();
    auto db = cloud::Database::DefaultInstance();
    db->GetReference("Warm").SetValueAsync(1);
    if (returning) {
      Profile p{engine::Application::deviceUniqueIdentifier(), "Returning", "https://pics.example/r.png", "FR"};
      db->GetReference("Users/" + p.UserID + "/Profile").SetRawJsonValueAsync(p.ToJson());
    }
    devtest::StepUntil(device->harness, [] { return engine::MainThread::Pending() == 0; });
    auto start = Clock::now();
    int before = device->profileEvents;
    device->module->PROFILE_SOLUTION()->CheckLogin();
    devtest::StepUntil(device->harness, [&] { return device->module->IsUserLogined(); });
    double signedMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    signedIn += signedMs;
    bool ready = devtest::StepUntil(device->harness, [&] { return device->profileEvents > before; });
    double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    if (!ready) state.SkipWithError("no profile");
    state.SetIterationTime(ms / 1000);
    total += ms;
    device.reset();
    cloud::ServerConnection::SetDefault(nullptr);
  }
  state.counters["ms"] = total / double(state.iterations());
  state.counters["signed_in_ms"] = signedIn / double(state.iterations());  // of which the sign-in's answer
  state.counters["budget_ms"] = 10;
}
void BM_SignInToProfileReady_FirstProfile(benchmark::State& state) { SignInToProfileReady(state, false); }
void BM_SignInToProfileReady_Returning(benchmark::State& state) { SignInToProfileReady(state, true); }
BENCHMARK(BM_SignInToProfileReady_FirstProfile)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_SignInToProfileReady_Returning)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_SignInToProfileReady_Loopback(benchmark::State& state) {
  devtest::LocalCloud server("bench-cloud", {}, false);
  if (!server.running()) {
    state.SkipWithError("longshot-cloud did not start");
    return;
  }
  SignInToProfileReady(state, false, &server);
}
BENCHMARK(BM_SignInToProfileReady_Loopback)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_GetUserProfileCached(benchmark::State& state) {
  devtest::ResetCloudClients();
  Device device;
  device.SignIn();
  for (int i = 0; i < 200; ++i) {
    std::string id = "player" + std::to_string(i);
    device.cache->Profiles[id] = Profile{id, "Name" + std::to_string(i), "https://pics.example/a.png", "FR"};
  }
  const std::string id = "player123";
  int answers = 0;
  for (auto _ : state) {
    device.cache->GetUserProfile(id, [&answers](const Profile* p) { answers += p != nullptr; });
    benchmark::DoNotOptimize(answers);
  }
  if (answers != int(state.iterations())) state.SkipWithError("not answered from the cache");
  state.counters["budget_us"] = 1;
}
BENCHMARK(BM_GetUserProfileCached)->Unit(benchmark::kMicrosecond);

bool InLobby() {
  return engine::SceneManager::GetActiveScene().name == "Lobby" && UIMainController::instance &&
         UIMainController::instance->GetCurrentUIType() == UIType::GameLobby;
}

// The whole game from the first scene, signed in: the lobby's idle frame with the profile module,
// its cache and the presence watch on the persistent object.
void BM_LobbyFrameWithProfileModule(benchmark::State& state) {
  devtest::ResetCloudClients();
  engine::testing::Harness h;
  engine::Input::SetScreenSize(750, 1334);
  engine::Prefs::SetInt("DeservedOnline", 1);
  h.LoadScene("Splash");
  if (!devtest::StepUntil(h, InLobby)) state.SkipWithError("the lobby was not reached");
  PersonaLoomManager* m = PersonaLoomManager::Instance();
  if (!m || !m->IsUserLogined()) state.SkipWithError("not signed in");
  h.Step(120);
  for (auto _ : state) h.Step();
  state.counters["budget_ms"] = 0.05;
}
BENCHMARK(BM_LobbyFrameWithProfileModule)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
