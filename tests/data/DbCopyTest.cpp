// Copying the shipped database to writable storage: a fresh copy at every start, and a missing or
// damaged asset that stops start-up with a message for the player instead of a hang or a crash.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "data/GamePlayData.h"
#include "platform/engine/Application.h"
#include "platform/engine/Files.h"
#include "platform/engine/Log.h"
#include "tests/data/DataFixture.h"

namespace {

// Points the streaming assets folder at files of a test's choosing and puts the original back
// afterwards, since that path is a static setting of the application and not part of one test
// object.
class DbCopyTest : public DataFixture {
 protected:
  void SetUp() override {
    DataFixture::SetUp();
    // Taken before a test can call ShipAsset, so it still names the folder with the real database.
    shippedFolder = engine::Application::streamingAssetsFolder();
  }
  void TearDown() override {
    // Restored before the base class tears the device down, while ShipAsset's folder inside the
    // harness data folder may still be the current one.
    engine::Application::SetStreamingAssetsFolder(shippedFolder);
    DataFixture::TearDown();
  }
  /// Ships `bytes` (or nothing) as the database from a folder of the test's own.
  void ShipAsset(const std::optional<std::string>& bytes) {
    // With no bytes the folder is created and selected but no file is written. A file from an
    // earlier call in the same test would stay, so a missing asset has to be tried before others.
    std::string folder = engine::files::Join(harness->dataDir(), "streaming");
    engine::files::CreateDirectories(folder);
    if (bytes) engine::files::WriteFile(engine::files::Join(folder, DbManager::DbName), *bytes);
    engine::Application::SetStreamingAssetsFolder(folder);
  }
  /// Runs the copy routine to its end; false when it never ends.
  bool RunCopy() {
    // A second call in one test reuses the same component, which is how a repeated start over an
    // existing copy is produced.
    if (!db) CreateDbManager();
    db->LoadGameData();
    // The routine counts as ended when loading() turns false, whether it succeeded or failed.
    // Callers read loadResult() to tell which.
    return StepUntil([&] { return !db->loading(); }, 3000);
  }
  std::string shippedFolder;
};

TEST_F(DbCopyTest, EveryStartCopiesTheShippedFileOverTheLastCopy) {
  ASSERT_TRUE(RunCopy());
  ASSERT_TRUE(db->loadResult().IsSuccess) << db->loadResult().ErrorMessage;
  auto shipped = engine::files::ReadFile(engine::files::Join(shippedFolder, DbManager::DbName));
  // Without this check two failed reads would compare equal below and the copy would seem correct.
  ASSERT_TRUE(shipped);
  EXPECT_EQ(engine::files::ReadFile(DbManager::TargetPath()), shipped);
  EXPECT_TRUE(engine::Log::CapturedContains("DbManager ReadLocal"));

  // This text cannot be opened as a database, so the success below shows that the second run
  // replaced it.
  engine::files::WriteFile(DbManager::TargetPath(), "left over from last time");
  ASSERT_TRUE(RunCopy());
  EXPECT_TRUE(db->loadResult().IsSuccess);
  EXPECT_EQ(engine::files::ReadFile(DbManager::TargetPath()), shipped);
  EXPECT_NE(db->SqlDbManager(), nullptr);
  EXPECT_EQ(dataWrongReports, 0);
}

// An absent value in bytes means no file at all, while an empty string means a file of zero
// length.
struct BrokenAsset {
  const char* label;
  std::optional<std::string> bytes;
};

TEST_F(DbCopyTest, AMissingOrDamagedAssetStopsStartUpWithAMessage) {
  // The missing case comes first because ShipAsset does not delete a file. The last case gives its
  // length, 24, since the text has zero bytes inside and would otherwise end at the first one: 16
  // bytes of signature and 8 more, well short of SQLite's 100-byte header.
  const BrokenAsset cases[] = {
      {"missing", std::nullopt},
      {"not a database", std::string("this is not an SQLite file, just some text that was shipped by mistake")},
      {"empty", std::string()},
      {"cut short", std::string("SQLite format 3\0\x10\0\x01\x01\0\x40\x20\x20", 24)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // The counters and the loaded flag are cleared per case, so exactly one report is expected
    // from each.
    dataWrongReports = 0;
    steps.clear();
    GamePlayData::Instance().isLoadData = false;
    ShipAsset(c.bytes);
    ASSERT_TRUE(RunCopy()) << "the routine must end";
    EXPECT_FALSE(db->loadResult().IsSuccess);
    EXPECT_EQ(dataWrongReports, 1);
    EXPECT_EQ(lastDataWrong.PlayerMessage, DbManager::FailureMessage());
    EXPECT_FALSE(lastDataWrong.ErrorMessage.empty());
    EXPECT_TRUE(steps.empty()) << "the loader does not advance";
    EXPECT_TRUE(engine::Log::CapturedContains("DbManager: ", engine::LogLevel::Error));
    harness->Step(10);  // and nothing else happens later
    EXPECT_EQ(dataWrongReports, 1);
  }
}

TEST_F(DbCopyTest, AnUnwritableDataFolderTellsThePlayerTheProgressCannotBeSaved) {
  engine::Application::SetPersistentDataPath("/proc/longshot-cannot-be-here");
  bool ended = RunCopy();
  // Put back before the first assertion, because a failing ASSERT leaves the function at once and
  // would keep the unusable path.
  engine::Application::SetPersistentDataPath(harness->dataDir());
  ASSERT_TRUE(ended);
  EXPECT_FALSE(db->loadResult().IsSuccess);
  EXPECT_EQ(dataWrongReports, 1);
  EXPECT_EQ(lastDataWrong.PlayerMessage, DbManager::StorageFailureMessage());
  EXPECT_TRUE(steps.empty());
}

TEST_F(DbCopyTest, ADataFaultFoundWhileReadingTheTablesIsReportedTheSameWay) {
  // A valid database that lacks the tables: the copy and open succeed, step 0 throws.
  OpenDatabaseFromSql("CREATE TABLE Other (a INTEGER);");
  // The file just built is read back and shipped as the asset, so it goes through the normal copy
  // and open.
  auto bytes = engine::files::ReadFile(DbManager::TargetPath());
  ASSERT_TRUE(bytes);
  ShipAsset(*bytes);
  ASSERT_TRUE(RunCopy());
  EXPECT_FALSE(db->loadResult().IsSuccess);
  EXPECT_NE(db->loadResult().ErrorMessage.find("LocalLevelInfo"), std::string::npos) << db->loadResult().ErrorMessage;
  EXPECT_EQ(dataWrongReports, 1);
  EXPECT_EQ(steps, (std::vector<int>{0})) << "step 0 started and did not advance";
  EXPECT_FALSE(GamePlayData::Instance().isLoadData);
}

TEST_F(DbCopyTest, ThePlayerIsToldInTheDevicesLanguage) {
  const char* old = std::getenv("LANG");
  // Copied into a string because setenv may invalidate the pointer from getenv. The pointer itself
  // is kept just to tell an unset variable from an empty one.
  std::string saved = old ? old : "";
  struct Case {
    const char* lang;
    const char* starts;
    const char* storageStarts;
  } cases[] = {{"zh_CN.UTF-8", "无法加载游戏数据", "无法保存你的进度"},
               {"ar_SA.UTF-8", "تعذّر تحميل بيانات اللعبة", "لا يمكن حفظ تقدّمك"},
               {"en_US.UTF-8", "The game data", "Your progress cannot be saved"}};
  for (auto& c : cases) {
    setenv("LANG", c.lang, 1);
    engine::Application::ReloadLocale();
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(DbManager::FailureMessage().rfind(c.starts, 0), 0u) << c.lang;
    EXPECT_EQ(DbManager::StorageFailureMessage().rfind(c.storageStarts, 0), 0u) << c.lang;
  }
  if (old) setenv("LANG", saved.c_str(), 1);
  else unsetenv("LANG");
  engine::Application::ReloadLocale();
}

}  // namespace
