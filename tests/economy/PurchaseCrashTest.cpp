// The game killed (SIGKILL, in a child process) at each step of a coin purchase: once the store has
// recorded it, once its receipt is validated, once its grant is in the settings file but the store
// has not been told. The next run grants it exactly once, when the shop opens, and the store's
// queue empties; a third run grants nothing.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>

#include <nlohmann/json.hpp>

#include "data/ArchiveData.h"
#include "data/GamePlayData.h"
#include "economy/PurchaseManage.h"
#include "economy/ShopItem.h"
#include "platform/engine/Files.h"
#include "platform/engine/Log.h"
#include "platform/engine/ui/Button.h"
#include "platform/store/TestStore.h"
#include "tests/economy/EconomyFixture.h"

namespace {

enum class Stage { Recorded, Validated, GrantWritten };

// The buyer: the game as the test runs it, in a process of its own, killed by the test.
class Buyer : public EconomyTest {
 public:
  void TestBody() override {}
  /// The store's open transactions as its file on the disk holds them.
  static std::size_t QueuedOnDisk(const std::string& dir) {
    auto text = engine::files::ReadFile(engine::files::Join(dir, "store-pending.json"));
    if (!text) return 0;
    auto doc = nlohmann::json::parse(*text, nullptr, false);
    return doc.is_array() ? doc.size() : 0;
  }
  /// The granted transactions as the settings file on the disk holds them.
  std::string GrantedOnDisk() {
    auto text = engine::files::ReadFile(engine::files::Join(harness->dataDir(), "prefs.json"));
    if (!text) return "";
    auto doc = nlohmann::json::parse(*text, nullptr, false);
    if (doc.is_discarded() || !doc["values"].contains("GrantedPurchases")) return "";
    return doc["values"]["GrantedPurchases"]["s"].get<std::string>();
  }
  static bool Logged(const std::string& line) {
    const auto& lines = engine::Log::Captured();
    return std::any_of(lines.begin(), lines.end(), [&](const auto& e) { return e.text == line; });
  }

  /// The child: buys the first coin pack and stops (says so on `ready`, then waits to be killed)
  /// on the first frame after which the stage holds.
  [[noreturn]] void Buy(int ready, Stage stage) {
    if (!StartInLobby() || !StepUntil([] { return PurchaseManage::instance && PurchaseManage::instance->initialized(); }))
      _exit(5);
    OpenShop();
    ShopItem* cell = Cell("coin_pack_1");
    if (!cell || !Click(cell->_buyBtn->gameObject())) _exit(6);
    std::function<bool()> reached;
    switch (stage) {
      case Stage::Recorded:
        reached = [&] { return QueuedOnDisk(harness->dataDir()) == 1 && !Logged("Receipt validated for coin_pack_1"); };
        break;
      case Stage::Validated:
        reached = [&] { return Logged("Receipt validated for coin_pack_1") && storeEvents.empty(); };
        break;
      case Stage::GrantWritten:
        reached = [&] { return !GrantedOnDisk().empty() && QueuedOnDisk(harness->dataDir()) == 1; };
        break;
    }
    for (int frame = 0; frame < 600; ++frame) {
      harness->Step();
      if (reached()) {
        if (write(ready, "s", 1) != 1) _exit(7);
        for (;;) pause();
      }
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    _exit(8);
  }

  /// Runs as the child (never returns): the game on the device of `dataDir`.
  [[noreturn]] void Run(const std::string& dataDir, int ready, Stage stage) {
    SetUp();
    harness = std::make_unique<engine::testing::Harness>(dataDir);
    harness->KeepDataDir();
    Listen();
    Buy(ready, stage);
  }
};

// A child started with these variables is the buyer: a fresh process (the engine's worker threads
// of earlier tests do not survive a fork), given the test's data folder and the pipe to report on.
struct BuyerEnvironment : ::testing::Environment {
  void SetUp() override {
    const char* stage = std::getenv("LONGSHOT_BUYER_STAGE");
    const char* dir = std::getenv("LONGSHOT_BUYER_DIR");
    const char* fd = std::getenv("LONGSHOT_BUYER_FD");
    if (!stage || !dir || !fd) return;
    Buyer buyer;
    buyer.Run(dir, std::atoi(fd), Stage(std::atoi(stage)));
  }
};
[[maybe_unused]] const bool kBuyer = [] {
  ::testing::AddGlobalTestEnvironment(new BuyerEnvironment);
  return true;
}();

class PurchaseCrashTest : public EconomyTest, public ::testing::WithParamInterface<Stage> {
 protected:
  /// The store's open transactions as its file on the disk holds them.
  std::size_t QueuedOnDisk() { return Buyer::QueuedOnDisk(harness->dataDir()); }

  /// A fresh run of the game on the same device, into the lobby with the store ready.
  void NextRun() {
    harness->KeepDataDir();
    const std::string dir = harness->dataDir();
    TearDown();
    SetUp();
    harness = std::make_unique<engine::testing::Harness>(dir);
    ASSERT_TRUE(StartInLobby());
    ASSERT_TRUE(StepUntil([] { return PurchaseManage::instance && PurchaseManage::instance->initialized(); }));
    harness->Advance(0.5);  // a delivered purchase has had time to be validated
  }
};

TEST_P(PurchaseCrashTest, TheNextRunGrantsThePackExactlyOnce) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const std::string dir = harness->dataDir();
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    close(fds[0]);
    setenv("LONGSHOT_BUYER_STAGE", std::to_string(int(GetParam())).c_str(), 1);
    setenv("LONGSHOT_BUYER_DIR", dir.c_str(), 1);
    setenv("LONGSHOT_BUYER_FD", std::to_string(fds[1]).c_str(), 1);
    // Any one quick test lets the environment start; the buyer never returns from it.
    char self[] = "/proc/self/exe", filter[] = "--gtest_filter=ShopAmounts.*";
    char* argv[] = {self, filter, nullptr};
    execv(self, argv);
    _exit(9);
  }
  close(fds[1]);
  pollfd p{fds[0], POLLIN, 0};
  char said = 0;
  const bool reached = poll(&p, 1, 120000) == 1 && read(fds[0], &said, 1) == 1;
  close(fds[0]);
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(reached) << "the child never reached the step; it ended with "
                       << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  const int start = ArchiveData::StartCoinNum, granted = start + 2 * 20000;
  EXPECT_EQ(QueuedOnDisk(), 1u) << "the store still holds the purchase";

  NextRun();
  OpenShop();
  harness->Step(3);
  GamePlayData& data = GamePlayData::Instance();
  EXPECT_EQ(data.GetCurrentCoinNum(), granted) << "granted once, doubled as the first coin pack";
  EXPECT_TRUE(ArchiveData::GetInstance().GetShopItemFirstBuy(ShopBeSoldType::Coin));
  EXPECT_TRUE(store::TestStore::Instance().unfinishedTransactions().empty()) << "the store's queue is empty";
  EXPECT_TRUE(PurchaseManage::instance->ungrantedProducts().empty());

  NextRun();
  OpenShop();
  harness->Step(3);
  EXPECT_EQ(GamePlayData::Instance().GetCurrentCoinNum(), granted) << "a third run grants nothing";
  EXPECT_TRUE(store::TestStore::Instance().unfinishedTransactions().empty());
}

INSTANTIATE_TEST_SUITE_P(Steps, PurchaseCrashTest,
                         ::testing::Values(Stage::Recorded, Stage::Validated, Stage::GrantWritten),
                         [](const auto& info) {
                           switch (info.param) {
                             case Stage::Recorded: return std::string("AfterTheStoreRecordedIt");
                             case Stage::Validated: return std::string("AfterTheValidation");
                             case Stage::GrantWritten: return std::string("AfterTheGrantWasWrittenBeforeTheConfirm");
                           }
                           return std::string();
                         });

}  // namespace
