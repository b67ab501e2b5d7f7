// Stored settings: values, defaults, end-of-frame persistence, and surviving a kill at any instant.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <limits>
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
  // Leaves the data folder to this test, which removes it in its last line.
  h.KeepDataDir();
  EXPECT_EQ(Prefs::GetInt("CurrentCoinNum", 500), 500);
  // Reading with a default does not store that default.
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
  // The deletion has to reach the file too, or the Reload below would bring Volume back.
  h.Step();
  std::string dir = h.dataDir();
  // Reads the file again, so the checks after it test what was written and not what was still in
  // memory.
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
  // The unreadable text survives under another name, so a later save cannot overwrite the only
  // copy of it.
  EXPECT_TRUE(files::Exists(Prefs::FilePath() + ".damaged"));
}

TEST(Prefs, DamagedValuesReadAsDefaultsAndTheOthersSurvive) {
  engine::testing::Harness h;
  // Each value is tagged with its type: i, f or s. 4294967296 is 2^32 and 1e10 is larger still, so
  // neither fits a 32-bit int; 2.5 is not whole; 1e39 is above the largest float, about 3.4e38.
  // The last three hold a number where text belongs, no tagged object, and no tag.
  files::WriteFile(Prefs::FilePath(), R"({"version":1,"values":{
      "Coins":{"i":20}, "Volume":{"f":0.5}, "Name":{"s":"Ann"},
      "Huge":{"i":1e10}, "Beyond":{"i":4294967296}, "Half":{"i":2.5}, "Wide":{"f":1e39},
      "Typed":{"s":3}, "Bare":7, "Empty":{}}})");
  Prefs::Reload();
  EXPECT_EQ(Prefs::GetInt("Coins"), 20);
  EXPECT_EQ(Prefs::GetFloat("Volume"), 0.5f);
  EXPECT_EQ(Prefs::GetString("Name"), "Ann");
  for (const char* damaged : {"Huge", "Beyond", "Half", "Wide", "Typed", "Bare", "Empty"}) {
    EXPECT_FALSE(Prefs::HasKey(damaged)) << damaged;
    EXPECT_EQ(Prefs::GetInt(damaged, -1), -1) << damaged;
  }
  EXPECT_FALSE(files::Exists(Prefs::FilePath() + ".damaged")) << "the file as a whole was readable";
}

TEST(Prefs, ValuesAFileCannotHoldAreRefusedAndNothingElseIsLost) {
  engine::testing::Harness h;
  Prefs::SetInt("Coins", 20);
  Prefs::SetFloat("Volume", 0.5f);
  Prefs::SetString("Name", "Zoë 李");
  // Puts good values on disk first, so that the refused ones below have something to damage.
  h.Step();
  // JSON has no way to write NaN or infinity.
  Prefs::SetFloat("Volume", std::nanf(""));
  Prefs::SetFloat("Sensitivity", std::numeric_limits<float>::infinity());
  // The byte 0xff cannot occur in UTF-8. Keys are checked as strictly as values, as the next two
  // lines show.
  Prefs::SetString("Name", "bad \xff byte");
  Prefs::SetString("\xc0\xaf", "overlong key");
  Prefs::SetInt("\xed\xa0\x80", 1);  // a surrogate
  EXPECT_EQ(Prefs::GetFloat("Volume"), 0.5f) << "the old value stays";
  EXPECT_FALSE(Prefs::HasKey("Sensitivity"));
  EXPECT_EQ(Prefs::GetString("Name"), "Zoë 李");
  EXPECT_NO_THROW(h.Step());
  // A single bad value let into memory could make this and each later save fail as a whole.
  EXPECT_TRUE(Prefs::Save());
  Prefs::Reload();
  EXPECT_EQ(Prefs::GetInt("Coins"), 20);
  EXPECT_EQ(Prefs::GetFloat("Volume"), 0.5f);
  EXPECT_EQ(Prefs::GetString("Name"), "Zoë 李");
  EXPECT_FALSE(files::Exists(Prefs::FilePath() + ".damaged"));
}

TEST(Prefs, KilledWriterLeavesOldOrNewFileNeverTorn) {
  engine::testing::Harness h;
  const std::string file = Prefs::FilePath();
  std::mt19937 rng(1234);
  int sawValues = 0;
  for (int round = 0; round < 40; ++round) {
    // Carries one byte from the writer to this process, sent once the first save is done.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    // The child never leaves its loop, so it cannot run on into the checks below; SIGKILL ends it.
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      // The writer: 50 keys, all holding the same counter, saved again and again. It says when
      // the first save is done, so a slow start (a loaded machine) does not use up the round.
      for (int i = round * 1000000;; ++i) {
        for (int k = 0; k < 50; ++k) Prefs::SetInt("Key" + std::to_string(k), i);
        // The length follows the counter, so the file keeps changing size and the rest of a longer
        // old file would show. In round 1 the third save has i = 1000002, which gives 2
        // characters.
        Prefs::SetString("Tail", std::string(std::size_t(i % 4000), 'x'));
        Prefs::Save();
        if (i == round * 1000000 && write(ready[1], "x", 1) != 1) _exit(1);
      }
    }
    // With this end closed here, a writer that dies early makes the read return 0 and the test
    // fail instead of waiting for ever.
    close(ready[1]);
    char byte;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    close(ready[0]);
    // Up to 20 milliseconds, to hit different points of a save. The fixed seed repeats the same
    // delays in each run.
    std::this_thread::sleep_for(std::chrono::microseconds(rng() % 20000));
    kill(pid, SIGKILL);
    int status = 0;
    // After this the writer is gone for certain, and the file can no longer change while it is
    // read.
    waitpid(pid, &status, 0);
    auto text = files::ReadFile(file);
    ASSERT_TRUE(text) << "round " << round;
    // With exceptions off, a cut file gives a discarded value.
    auto doc = nlohmann::json::parse(*text, nullptr, false);
    ASSERT_FALSE(doc.is_discarded()) << "torn file in round " << round;
    auto& values = doc["values"];
    int first = values["Key0"]["i"].get<int>();
    // All keys must hold one counter value; a mix would mean that parts of two saves ended up in
    // one file.
    for (int k = 1; k < 50; ++k) ASSERT_EQ(values["Key" + std::to_string(k)]["i"].get<int>(), first);
    ASSERT_EQ(values["Tail"]["s"].get<std::string>().size(), std::size_t(first % 4000));
    ++sawValues;
  }
  EXPECT_EQ(sawValues, 40);
  // No temporary files are left behind where they would pile up.
  int leftovers = 0;
  for (auto& e : std::filesystem::directory_iterator(h.dataDir()))
    if (e.path().filename().string().find(".tmp.") != std::string::npos) ++leftovers;
  EXPECT_LE(leftovers, 40) << "at most one per kill";
  // The next start clears them.
  Application::SetPersistentDataPath(h.dataDir());
  for (auto& e : std::filesystem::recursive_directory_iterator(h.dataDir()))
    EXPECT_EQ(e.path().filename().string().find(".tmp."), std::string::npos) << e.path();
}

TEST(Prefs, StartKeepsTemporaryFilesOfRunningProcessesAndOthersNames) {
  engine::testing::Harness h;
  pid_t gone = fork();
  if (gone == 0) _exit(0);
  // Once it has been waited for, the child's process id no longer belongs to a running process.
  waitpid(gone, nullptr, 0);
  const std::string dir = h.dataDir();
  files::CreateDirectories(dir + "/cloud");
  // A temporary name ends in ".tmp.", the writer's process id and a number.
  const std::string dead = ".tmp." + std::to_string(gone) + ".3";
  const std::string mine = ".tmp." + std::to_string(getpid()) + ".0";
  const std::string parent = ".tmp." + std::to_string(getppid()) + ".1";
  // The last two names only resemble the pattern: one has no process id, the other no number after
  // it. They may belong to someone else and have to stay.
  for (const std::string& name : {"/prefs.json" + dead, "/cloud/database.json" + dead, "/prefs.json" + mine,
                                  "/prefs.json" + parent, std::string("/notes.tmp.txt"), std::string("/a.tmp.12")})
    files::WriteFile(dir + name, "x");
  Application::SetPersistentDataPath(dir);
  EXPECT_FALSE(files::Exists(dir + "/prefs.json" + dead));
  EXPECT_FALSE(files::Exists(dir + "/cloud/database.json" + dead));
  EXPECT_TRUE(files::Exists(dir + "/prefs.json" + mine)) << "this process may still rename it";
  EXPECT_TRUE(files::Exists(dir + "/prefs.json" + parent)) << "a running process may still rename it";
  EXPECT_TRUE(files::Exists(dir + "/notes.tmp.txt"));
  EXPECT_TRUE(files::Exists(dir + "/a.tmp.12"));
}

}  // namespace
