// The economy windows, headless, reached from the first scene as in play. Budgets: the shop's first
// open (its fourteen cells) 3 ms; the inventory's open (tabs, list, first item in the preview)
// 3 ms; a switch between the weapon and bullet tabs 1 ms. Then, under Xvfb in a 750 x 1334 window,
// a rendered frame of the inventory with its preview turning: 8 ms median, beside the lobby's
// (with and without its daily sign-in), the shop's and the lucky draw's frames in the same run, on
// the same machine load, for scale. The lucky draw's first open (both
// wheels' templates, the first wheel's eight slots) 3 ms; a spinning wheel's frame 0.1 ms (beside
// the whole headless lobby frame, for scale); reading both promotion documents from the cache with
// their pictures 2 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

#include "app/startup/LoadScenesManager.h"
#include "app/windows/UIMainController.h"
#include "app/windows/UIWindowManager.h"
#include "economy/LuckDrawPlane.h"
#include "economy/LuckDrawTypePlane.h"
#include "economy/Package.h"
#include "economy/PromotionGameManager.h"
#include "platform/cloud/App.h"
#include "platform/cloud/Auth.h"
#include "platform/cloud/Database.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Harness.h"
#include "platform/engine/Input.h"
#include "platform/engine/MainThread.h"
#include "platform/engine/SceneManager.h"
#include "tests/render/TestWindow.h"
#include "tests/render/XvfbDisplay.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kShopBudgetMs = 3, kInventoryBudgetMs = 3, kSwitchBudgetMs = 1, kFrameBudgetMs = 8;
constexpr double kLuckDrawOpenBudgetMs = 3, kSpinningFrameBudgetMs = 0.1, kPromotionLoadBudgetMs = 2;

double Ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }
const char* Verdict(bool ok) { return ok ? "within" : "OVER"; }

// A fresh device in the lobby; the loader's waits pass on the virtual clock.
struct Lobby {
  std::unique_ptr<engine::testing::Harness> h;
  Lobby() {
    cloud::Database::ResetDefaultInstance();
    cloud::Auth::DefaultInstance().Reset();
    cloud::App::Reset();
    engine::MainThread::Clear();
    h = std::make_unique<engine::testing::Harness>();
    engine::Input::SetScreenSize(750, 1334);
    h->LoadScene("Splash");
    for (int i = 0; i < 2000 && !Ready(); ++i) {
      h->Step();
      if (!Ready() && engine::MainThread::Pending() == 0) std::this_thread::yield();
    }
  }
  static bool Ready() {
    return engine::SceneManager::GetActiveScene().name == "Lobby" && UIMainController::instance &&
           UIMainController::instance->GetCurrentUIType() == UIType::GameLobby;
  }
  // A new lobby scene, as after a round: the windows are built again, resources stay loaded.
  void Reload() {
    LoadScenesManager::Instance().LoadScene("Lobby");
    h->Step(2);
    h->Advance(3);
  }
  Package* OpenInventory() {
    UIMainController::instance->Push(UIType::Package);
    auto* package = UIWindowManager::GetInstance().GetWindow(UIType::Package)->GetComponent<Package>();
    package->UpdatePackageItemType(PackageItemType::Weapon);
    h->Step();
    return package;
  }
};

void Report(benchmark::State& state, const char* what, double ms, double budget, double cold) {
  state.counters["ms"] = ms;
  state.counters["budget_ms"] = budget;
  state.counters["first_of_run_ms"] = cold;
  std::printf("economy: %s %.3f ms mean (budget %g) %s; first of the run %.3f ms\n", what, ms, budget,
              Verdict(ms <= budget), cold);
}

// Pushing the shop and its first frame, where it makes its cells; each iteration in a new lobby
// scene. The run's very first open also loads the cell's template and pictures, reported apart.
void BM_ShopFirstOpen(benchmark::State& state) {
  Lobby lobby;
  double total = 0, cold = -1;
  int n = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (cold >= 0) lobby.Reload();
    state.ResumeTiming();
    auto t0 = Clock::now();
    UIMainController::instance->Push(UIType::ShopPlane);
    lobby.h->Step();
    const double ms = Ms(t0, Clock::now());
    state.SetIterationTime(ms / 1000);
    if (cold < 0) cold = ms;
    else total += ms, ++n;
  }
  Report(state, "shop first open", n ? total / n : cold, kShopBudgetMs, cold);
}
BENCHMARK(BM_ShopFirstOpen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(21);

// Opening the inventory as the tab bar does, through its first frame; closed between iterations.
void BM_InventoryOpen(benchmark::State& state) {
  Lobby lobby;
  double total = 0, cold = -1;
  int n = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    lobby.OpenInventory();
    const double ms = Ms(t0, Clock::now());
    state.SetIterationTime(ms / 1000);
    if (cold < 0) cold = ms;
    else total += ms, ++n;
    state.PauseTiming();
    lobby.h->Advance(0.1);
    UIMainController::instance->Pop();
    lobby.h->Step();
    state.ResumeTiming();
  }
  Report(state, "inventory open", n ? total / n : cold, kInventoryBudgetMs, cold);
}
BENCHMARK(BM_InventoryOpen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(21);

// Weapons to bullets and back: the list is rebuilt and its first item shown in the preview.
void BM_KindSwitch(benchmark::State& state) {
  Lobby lobby;
  Package* package = lobby.OpenInventory();
  lobby.h->Advance(0.1);
  double total = 0, cold = -1;
  int n = 0;
  bool bullets = true;
  for (auto _ : state) {
    auto t0 = Clock::now();
    package->UpdatePackageItemType(bullets ? PackageItemType::Bullet : PackageItemType::Weapon);
    lobby.h->Step();
    const double ms = Ms(t0, Clock::now());
    state.SetIterationTime(ms / 1000);
    bullets = !bullets;
    if (cold < 0) cold = ms;
    else total += ms, ++n;
  }
  Report(state, "kind switch", n ? total / n : cold, kSwitchBudgetMs, cold);
}
BENCHMARK(BM_KindSwitch)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(41);

// Pushing the lucky draw until its first wheel has made its slots (0.02 s after the push); each
// iteration in a new lobby scene.
void BM_LuckDrawFirstOpen(benchmark::State& state) {
  Lobby lobby;
  double total = 0, cold = -1;
  int n = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (cold >= 0) lobby.Reload();
    state.ResumeTiming();
    auto t0 = Clock::now();
    UIMainController::instance->HttpPush(UIType::LuckDraw);
    auto* plane = UIWindowManager::GetInstance().GetWindow(UIType::LuckDraw)->GetComponent<LuckDrawPlane>();
    LuckDrawTypePlane* wheel = plane->Plane(plane->_curretnDrawType);
    for (int i = 0; i < 10 && !wheel->_isInitItem; ++i) lobby.h->Step();
    const double ms = Ms(t0, Clock::now());
    if (!wheel->_isInitItem) state.SkipWithError("the wheel made no slots");
    state.SetIterationTime(ms / 1000);
    if (cold < 0) cold = ms;
    else total += ms, ++n;
  }
  Report(state, "lucky draw first open", n ? total / n : cold, kLuckDrawOpenBudgetMs, cold);
}
BENCHMARK(BM_LuckDrawFirstOpen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(21);

// The daily wheel's own frame while it spins (speed, turn, stop test, the disc's rotation), and the
// whole headless lobby frame around it for scale.
void BM_LuckDrawSpinningFrame(benchmark::State& state) {
  Lobby lobby;
  UIMainController::instance->HttpPush(UIType::LuckDraw);
  auto* plane = UIWindowManager::GetInstance().GetWindow(UIType::LuckDraw)->GetComponent<LuckDrawPlane>();
  lobby.h->Advance(0.2);
  LuckDrawTypePlane* wheel = plane->_dailyLuckDrawPlane.get();
  double wheelTotal = 0, frameTotal = 0;
  int n = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (!wheel->_isLuckDrawing || wheel->spin().phase() != LuckDrawSpin::Phase::Spinning) {
      wheel->_isLuckDrawing = false;
      wheel->_isCanLuckDrawing = true;
      wheel->OnClickLuckDrawBtn();
    }
    state.ResumeTiming();
    auto t0 = Clock::now();
    wheel->Update();
    auto t1 = Clock::now();
    lobby.h->Step();
    const double ms = Ms(t0, t1);
    state.SetIterationTime(ms / 1000);
    wheelTotal += ms;
    frameTotal += Ms(t1, Clock::now());
    ++n;
  }
  const double ms = wheelTotal / n;
  state.counters["ms"] = ms;
  state.counters["budget_ms"] = kSpinningFrameBudgetMs;
  std::printf("economy: spinning wheel frame %.4f ms mean (budget %g) %s; whole headless lobby frame %.3f ms\n", ms,
              kSpinningFrameBudgetMs, Verdict(ms <= kSpinningFrameBudgetMs), frameTotal / n);
}
BENCHMARK(BM_LuckDrawSpinningFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

// Both promotion documents read back from the cache, parsed and matched with their pictures.
void BM_PromotionLoad(benchmark::State& state) {
  Lobby lobby;
  PromotionGameManager* manager = PromotionGameManager::instance;
  double total = 0;
  int n = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    manager->LoadAndCheckLocalJsonTxt(true);
    manager->LoadAndCheckLocalJsonTxt(false);
    const double ms = Ms(t0, Clock::now());
    state.SetIterationTime(ms / 1000);
    total += ms, ++n;
  }
  if (manager->CommonPromotionGameInfoList().empty()) state.SkipWithError("no promoted games");
  Report(state, "promotion load", total / n, kPromotionLoadBudgetMs, -1);
}
BENCHMARK(BM_PromotionLoad)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);

// Under Xvfb in a 750 x 1334 window, as a player meets them: the lobby with the daily sign-in
// over it (it comes 1.5 s after the lobby on a fresh device), the lobby once it is closed, the
// inventory opened from there with its preview turning (the budget), then the shop and the lucky
// draw for scale.
void BM_RenderedInventoryFrame(benchmark::State& state) {
  rendertest::XvfbDisplay display;
  std::string error;
  if (!display.Start(error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  for (auto _ : state) {
    rendertest::FrameCost signIn, lobbyFrame, median, shop, luckDraw;
    {
      Lobby lobby;
      rendertest::TestWindow window;
      if (!window.Open(error)) {
        state.SkipWithError(error.c_str());
        return;
      }
      lobby.h->Advance(2);
      if (UIMainController::instance->GetCurrentHTTPUIType() != UIType::SignIn) {
        state.SkipWithError("the daily sign-in did not come");
        return;
      }
      signIn = rendertest::MedianFrame(*lobby.h, 150, 30);
      UIMainController::instance->HttpPop();
      lobbyFrame = rendertest::MedianFrame(*lobby.h, 150, 30);
      lobby.OpenInventory();
      median = rendertest::MedianFrame(*lobby.h, 150, 30);
      rendertest::PrintPassCosts(*window, "economy: inventory");
      UIMainController::instance->Push(UIType::ShopPlane);
      shop = rendertest::MedianFrame(*lobby.h, 150, 30);
      UIMainController::instance->HttpPush(UIType::LuckDraw);
      luckDraw = rendertest::MedianFrame(*lobby.h, 150, 30);
    }
    state.SetIterationTime(median.wallMs / 1000);
    state.counters["median_ms"] = median.wallMs;
    state.counters["cpu_ms"] = median.cpuMs;
    state.counters["main_ms"] = median.mainMs;
    state.counters["lobby_ms"] = lobbyFrame.wallMs;
    state.counters["sign_in_ms"] = signIn.wallMs;
    state.counters["shop_ms"] = shop.wallMs;
    state.counters["lucky_draw_ms"] = luckDraw.wallMs;
    state.counters["budget_ms"] = kFrameBudgetMs;
    std::printf("economy: rendered frames, median (for scale): lobby with the daily sign-in %.2f ms, lobby %.2f ms, "
                "shop %.2f ms, lucky draw %.2f ms\n",
                signIn.wallMs, lobbyFrame.wallMs, shop.wallMs, luckDraw.wallMs);
    std::printf("economy: rendered inventory frame with the turning preview %.2f ms median (budget %.0f) %s\n",
                median.wallMs, kFrameBudgetMs, Verdict(median.wallMs <= kFrameBudgetMs));
    std::printf("economy: processor time per frame: sign-in %.2f, lobby %.2f, inventory %.2f, shop %.2f, lucky draw "
                "%.2f ms\n",
                signIn.cpuMs, lobbyFrame.cpuMs, median.cpuMs, shop.cpuMs, luckDraw.cpuMs);
    std::printf("economy: main thread per frame: sign-in %.2f, lobby %.2f, inventory %.2f, shop %.2f, lucky draw "
                "%.2f ms\n",
                signIn.mainMs, lobbyFrame.mainMs, median.mainMs, shop.mainMs, luckDraw.mainMs);
  }
}
BENCHMARK(BM_RenderedInventoryFrame)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
