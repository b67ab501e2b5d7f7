// The game killed at any instant while it earns and backs up its save: the local save and the
// cloud copy are each wholly the old save or wholly the new one, never a mix, and the next
// sign-in brings the cloud up to the local save.
//
// Every round of the child adds 10 coins, so a whole save holds coins = start + 10 x version.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <random>
#include <thread>

#include <nlohmann/json.hpp>

#include "data/ArchiveData.h"
#include "data/GamePlayData.h"
#include "data/GamePlayDataManager.h"
#include "lobby/LeaderboardManager.h"
#include "platform/cloud/Database.h"
#include "platform/cloud/EmbeddedStore.h"
#include "platform/engine/Application.h"
#include "platform/engine/Files.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Objects.h"
#include "platform/engine/Prefs.h"
#include "social/PersonaLoomManager.h"
#include "tests/data/DataFixture.h"

namespace {

struct Save {
  int version = 0, coins = 0;
};

class CloudSyncCrashTest : public DataFixture {
 protected:
  void SetUp() override {
    DataFixture::SetUp();
    device = engine::Application::deviceUniqueIdentifier();  // kept on disk: every child is this device
    start = ArchiveData::GetInstance().GetCurrentCoinNum();
  }

  /// The game's services, as the start-up object carries them, signed in to the cloud module.
  PersonaLoomManager* StartServices() {
    LoadShippedTables();
    auto* services = engine::GameObject::Create("Services");
    engine::DontDestroyOnLoad(services);
    auto* persona = services->AddComponent<PersonaLoomManager>();
    services->AddComponent<GamePlayDataManager>();
    services->AddComponent<LeaderboardManager>();
    persona->ReportInit(true);
    harness->Step();
    return persona;
  }
  void SignIn(PersonaLoomManager* persona) { persona->ReportLogin(Profile{device, "Player1", "", "US"}); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      harness->Step();
      std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
  }

  /// The child: plays round after round, each one a local change written at the end of its frame
  /// and then a sign-in that backs it up. With `stopAfter`, it says so on `ready` after that many
  /// backed-up rounds and one more local write, then waits to be killed.
  [[noreturn]] void Play(int ready, int stopAfter) {
    engine::Prefs::Reload();
    PersonaLoomManager* persona = StartServices();
    if (!GamePlayData::Instance().isLoadData) _exit(5);
    // The cloud store reaches its file soon after each change, so kills land on both sides of it.
    cloud::Database::DefaultInstance();
    cloud::EmbeddedStore::Open(engine::files::Join(harness->dataDir(), "cloud"))->SetFlushDelay(0.005);
    SignIn(persona);  // the first sync of the run fills the model (and finishes an earlier backup)
    Frames(20);
    if (stopAfter < 0 && write(ready, "r", 1) != 1) _exit(6);
    for (int round = 0;; ++round) {
      GamePlayData::Instance().AddCoinNum(10, 0);
      harness->Step();  // the local write
      if (round == stopAfter) {
        if (write(ready, "w", 1) != 1) _exit(6);
        for (;;) pause();
      }
      SignIn(persona);
      Frames(stopAfter < 0 ? 8 : 30);
      // Let the cloud store reach the disk before the next round, when the kill is placed.
      if (stopAfter >= 0) std::this_thread::sleep_for(std::chrono::milliseconds(400));
    }
  }

  /// Forks a child that plays; returns its pid once it said `expected` (or -1).
  pid_t StartChild(int stopAfter, char expected) {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    pid_t pid = fork();
    if (pid == 0) {
      close(fds[0]);
      try {
        Play(fds[1], stopAfter);
      } catch (...) {
      }
      _exit(7);
    }
    close(fds[1]);
    pollfd p{fds[0], POLLIN, 0};
    char said = 0;
    bool heard = poll(&p, 1, 60000) == 1 && read(fds[0], &said, 1) == 1 && said == expected;
    close(fds[0]);
    if (!heard) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
      return -1;
    }
    return pid;
  }

  /// Kills the child and checks it was still playing.
  void Kill(pid_t pid) {
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the child ended by itself with " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);
  }

  /// The local save as the stored-settings file holds it; fails on a file that is not whole.
  std::optional<Save> LocalOnDisk() {
    auto text = engine::files::ReadFile(engine::files::Join(harness->dataDir(), "prefs.json"));
    if (!text) return std::nullopt;
    auto doc = nlohmann::json::parse(*text, nullptr, false);
    EXPECT_FALSE(doc.is_discarded()) << "a torn settings file";
    if (doc.is_discarded()) return std::nullopt;
    auto value = [&](const char* key) {
      const auto& values = doc["values"];
      return values.contains(key) ? values[key]["i"].get<int>() : 0;
    };
    return Save{value("PlayDataVersion"), doc["values"].contains("CurrentCoinNum") ? value("CurrentCoinNum") : start};
  }

  /// The cloud save as the embedded store's file holds it; none before the first backup.
  std::optional<Save> CloudOnDisk() {
    auto text = engine::files::ReadFile(engine::files::Join(harness->dataDir(), "cloud/database.json"));
    if (!text) return std::nullopt;
    auto doc = nlohmann::json::parse(*text, nullptr, false);
    EXPECT_FALSE(doc.is_discarded()) << "a torn cloud store";
    if (doc.is_discarded()) return std::nullopt;
    const nlohmann::json* node = &doc["data"];
    for (const std::string& key : {std::string("Users"), device, std::string("Data")}) {
      if (!node->is_object() || !node->contains(key)) return std::nullopt;
      node = &(*node)[key];
    }
    return Save{(*node)["Version"].get<int>(), (*node)["CoinNum"].get<int>()};
  }

  /// Each copy is a whole save, and the cloud is never ahead of the device that writes it.
  void ExpectWholeSaves(std::optional<Save>& local, std::optional<Save>& cloud) {
    local = LocalOnDisk();
    cloud = CloudOnDisk();
    if (local) {
      EXPECT_EQ(local->coins, start + 10 * local->version) << "local save at version " << local->version;
    }
    if (cloud) {
      EXPECT_EQ(cloud->coins, start + 10 * cloud->version) << "cloud save at version " << cloud->version;
      ASSERT_TRUE(local);
      EXPECT_LE(cloud->version, local->version);
    }
  }

  std::string device;
  int start = 0;  // the balance of a new player
};

TEST_F(CloudSyncCrashTest, AKillBetweenTheLocalWriteAndTheUploadLosesNothing) {
  std::optional<Save> local, cloud;
  // Killed right after its third change reached the disk, before that change was uploaded.
  pid_t pid = StartChild(2, 'w');
  ASSERT_GT(pid, 0) << "the child never got there";
  Kill(pid);
  ExpectWholeSaves(local, cloud);
  ASSERT_TRUE(local && cloud);
  EXPECT_EQ(local->version, 3);
  EXPECT_EQ(cloud->version, 2) << "the cloud holds the whole save before it";

  // Killed at random instants while it plays and backs up.
  std::mt19937 rng(20261227);
  for (int round = 0; round < 12; ++round) {
    SCOPED_TRACE(round);
    pid = StartChild(-1, 'r');
    ASSERT_GT(pid, 0);
    std::this_thread::sleep_for(std::chrono::microseconds(rng() % 120000));
    Kill(pid);
    int before = local->version;
    ExpectWholeSaves(local, cloud);
    ASSERT_TRUE(local);
    EXPECT_GE(local->version, before) << "nothing earned is lost";
  }

  // The next sign-in completes the backup.
  engine::Prefs::Reload();
  PersonaLoomManager* persona = StartServices();
  steps.clear();
  SignIn(persona);
  ASSERT_TRUE(StepUntil([&] { return !steps.empty(); }));
  Frames(30);
  auto read = cloud::Database::DefaultInstance()->GetReference("Users/" + device + "/Data").GetValueAsync();
  ASSERT_TRUE(StepUntil([&] { return read->isDone(); }));
  EXPECT_EQ(read->result().Child("Version").value().int64Value(), local->version);
  EXPECT_EQ(read->result().Child("CoinNum").value().int64Value(), start + 10 * local->version);
  EXPECT_EQ(GamePlayData::Instance().CurrentCoinNum(), start + 10 * local->version);
}

}  // namespace
