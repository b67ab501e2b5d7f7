// Stored settings: values, defaults, end-of-frame persistence, and surviving a kill at any instant.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include <nlohmann/json.hpp>

#include "platform/engine/Application.h"
#include "platform/engine/Files.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Harness.h"
#include "platform/engine/Prefs.h"

using namespace engine;

namespace {

TEST(Prefs, ValuesDefaultsAndPersistenceAtEndOfFrame) {
  engine::testing::Harness h;
  h.KeepDataDir();
  EXPECT_EQ(Prefs::GetInt("CurrentCoinNum", 500), 500);
  EXPECT_FALSE(Prefs::HasKey("CurrentCoinNum"));
  Prefs::SetInt("CurrentCoinNum", 20);
  Prefs::SetFloat("Volume", 0.25f);
  Prefs::SetString("Url2PathCache", "{\"a\":\"b\"}");
  EXPECT_EQ(Prefs::GetInt("CurrentCoinNum"), 20);
  EXPECT_EQ(Prefs::GetString("CurrentCoinNum", "x"), "x") << "a key holds one type";
  EXPECT_FALSE(files::Exists(Prefs::FilePath())) << "written at the end of the frame, not before";
  h.Step();
  EXPECT_TRUE(files::Exists(Prefs::FilePath()));
  Prefs::DeleteKey("Volume");
  h.Step();
  std::string dir = h.dataDir();
  Prefs::Reload();
  EXPECT_EQ(Prefs::GetInt("CurrentCoinNum"), 20);
  EXPECT_EQ(Prefs::GetString("Url2PathCache"), "{\"a\":\"b\"}");
  EXPECT_FALSE(Prefs::HasKey("Volume"));
  std::filesystem::remove_all(dir);
}

TEST(Prefs, DamagedFileIsKeptAsideNotLost) {
  engine::testing::Harness h;
  files::WriteFile(Prefs::FilePath(), "{ this is not json");
  Prefs::Reload();
  EXPECT_EQ(Prefs::GetInt("LocalLevelIndex", 1), 1);
  EXPECT_TRUE(files::Exists(Prefs::FilePath() + ".damaged"));
}

TEST(Prefs, KilledWriterLeavesOldOrNewFileNeverTorn) {
  engine::testing::Harness h;
  const std::string file = Prefs::FilePath();
  std::mt19937 rng(1234);
  int sawValues = 0;
  for (int round = 0; round < 40; ++round) {
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      // The writer: 50 keys, all holding the same counter, saved again and again.
      for (int i = round * 1000000;; ++i) {
        for (int k = 0; k < 50; ++k) Prefs::SetInt("Key" + std::to_string(k), i);
        Prefs::SetString("Tail", std::string(std::size_t(i % 4000), 'x'));
        Prefs::Save();
      }
    }
    std::this_thread::sleep_for(std::chrono::microseconds(500 + rng() % 20000));
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    auto text = files::ReadFile(file);
    if (!text) continue;  // killed before the very first save
    auto doc = nlohmann::json::parse(*text, nullptr, false);
    ASSERT_FALSE(doc.is_discarded()) << "torn file in round " << round;
    auto& values = doc["values"];
    int first = values["Key0"]["i"].get<int>();
    for (int k = 1; k < 50; ++k) ASSERT_EQ(values["Key" + std::to_string(k)]["i"].get<int>(), first);
    ASSERT_EQ(values["Tail"]["s"].get<std::string>().size(), std::size_t(first % 4000));
    ++sawValues;
  }
  EXPECT_GT(sawValues, 30);
  // No temporary files are left behind where they would pile up.
  int leftovers = 0;
  for (auto& e : std::filesystem::directory_iterator(h.dataDir()))
    if (e.path().filename().string().find(".tmp.") != std::string::npos) ++leftovers;
  EXPECT_LE(leftovers, 40) << "at most one per kill";
}

}  // namespace
