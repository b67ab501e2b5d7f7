// The cloud-save sync at sign-in against the embedded realtime database: each version case, and
// failures injected on the way. No save may be lost, and each sync fills the model and advances
// the loader exactly once.
#include <gtest/gtest.h>

#include "app/events/EventStringEnum.h"
#include "data/GamePlayData.h"
#include "data/GamePlayDataManager.h"
#include "lobby/LeaderboardManager.h"
#include "platform/cloud/Database.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Objects.h"
#include "platform/engine/Prefs.h"
#include "social/PersonaLoomManager.h"
#include "tests/data/DataFixture.h"
#include "tests/data/EventCounter.h"

using engine::Prefs;

namespace {

class CloudSyncTest : public DataFixture {
 protected:
  void SetUp() override {
    DataFixture::SetUp();
    LoadShippedTables();
    steps.clear();
    auto* services = engine::GameObject::Create("Services");
    engine::DontDestroyOnLoad(services);
    persona = services->AddComponent<PersonaLoomManager>();
    sync = services->AddComponent<GamePlayDataManager>();
    services->AddComponent<LeaderboardManager>();
    persona->ReportInit(true);
    harness->Step();  // the sync component starts and waits for a sign-in
    events.Listen(EventStringEnum::OnPlayerOffLine);
  }

  cloud::Database& cloud() { return *cloud::Database::DefaultInstance(); }
  std::string DataPath() { return "Users/" + engine::Application::deviceUniqueIdentifier() + "/Data"; }
  void SetCloud(const std::string& path, const std::string& json) {
    auto task = cloud().GetReference(path).SetRawJsonValueAsync(json);
    ASSERT_TRUE(StepUntil([&] { return task->isDone(); }));
    ASSERT_TRUE(task->isCompletedSuccessfully()) << task->errorMessage();
  }
  cloud::DataSnapshot ReadCloud(const std::string& path) {
    cloud().faults().ClearAll();
    auto task = cloud().GetReference(path).GetValueAsync();
    EXPECT_TRUE(StepUntil([&] { return task->isDone(); }));
    return task->result();
  }
  /// A local save: version, balance and owned weapons in the stored settings.
  void SetLocal(int version, int coins, const std::string& weapons = "1") {
    if (version > 0) Prefs::SetInt("PlayDataVersion", version);
    Prefs::SetInt("CurrentCoinNum", coins);
    Prefs::SetString("OwnWeaponIdList", weapons);
    Prefs::SetInt("LocalLevelIndex", 4);
    Prefs::SetString("SingleLevelStarState", "1_2_3");
    Prefs::SetInt("NetWorkWinNum", 2);
    Prefs::SetInt("CurrentNoWindPropNum", 0);
  }
  /// Signs in and runs frames until the sync has advanced the loader (and a little longer, so a
  /// second advance or a pending write would show).
  void SignInAndSync() {
    persona->ReportLogin(Profile{engine::Application::deviceUniqueIdentifier(), "Player1234", "", "US"});
    ASSERT_TRUE(StepUntil([&] { return !steps.empty(); })) << "the loader never advanced";
    harness->Step(30);
  }
  static std::string CloudSave(int version, int coins, const std::string& extra = "") {
    return "{\"Version\":" + std::to_string(version) + ",\"CoinNum\":" + std::to_string(coins) +
           ",\"DiamondNum\":40,\"SingleLevelNum\":9,\"SingleLevelStarString\":\"1_1_1_1_1_1_1_1\","
           "\"NoWindPropNum\":6,\"AddBulletPropNum\":7,\"WeaponId\":2,\"BulletId\":2,\"ScopeId\":3,"
           "\"OwnWeaponIdList\":\"1,2,4\",\"OwnBulletIdList\":\"1,2\",\"networkPlayTimes\":12,"
           "\"networkWinTimes\":5,\"IsBuyGiftBox\":1,\"IsNoAdsInGame\":1" + extra + "}";
  }
  GamePlayData& m() { return GamePlayData::Instance(); }

  PersonaLoomManager* persona = nullptr;
  GamePlayDataManager* sync = nullptr;
  EventCounter events;
};

TEST_F(CloudSyncTest, NoCloudSaveAndNothingEarnedReadsLocallyOnly) {
  SetLocal(0, 300);
  SignInAndSync();
  EXPECT_EQ(steps.size(), 1u);
  EXPECT_EQ(m().CurrentCoinNum(), 300);
  EXPECT_FALSE(ReadCloud(DataPath()).exists()) << "version 0 uploads nothing";
  EXPECT_FALSE(ReadCloud("Leaderboard").exists());
}

TEST_F(CloudSyncTest, NoCloudSaveWithALocalVersionUploadsAllSixteenChildrenAndTheScore) {
  SetLocal(5, 1234, "1,3,5");
  SignInAndSync();
  EXPECT_EQ(steps.size(), 1u);
  auto node = ReadCloud(DataPath());
  ASSERT_TRUE(node.exists());
  EXPECT_EQ(node.childrenCount(), 16u);
  EXPECT_EQ(node.Child("Version").value().int64Value(), 5);
  EXPECT_EQ(node.Child("CoinNum").value().int64Value(), 1234);
  EXPECT_EQ(node.Child("OwnWeaponIdList").ToString(), "1,3,5");
  EXPECT_EQ(node.Child("NoWindPropNum").value().int64Value(), 0) << "not the record's default of 2";
  EXPECT_EQ(node.Child("SingleLevelNum").value().int64Value(), 4) << "level from the medal string";
  EXPECT_EQ(node.Child("SingleLevelStarString").ToString(), "1_2_3");
  const std::string id = engine::Application::deviceUniqueIdentifier();
  EXPECT_EQ(ReadCloud("Leaderboard/total_level/GLOBAL/" + id).value().int64Value(), 4 + 2);
  EXPECT_EQ(ReadCloud("Leaderboard/total_level/" + engine::Application::region() + "/" + id).value().int64Value(), 6);
  EXPECT_EQ(m().CurrentCoinNum(), 1234);
}

TEST_F(CloudSyncTest, AHigherCloudVersionIsDownloadedAndApplied) {
  SetLocal(7, 100);
  SetCloud(DataPath(), CloudSave(9, 777));
  SignInAndSync();
  EXPECT_EQ(steps.size(), 1u);
  EXPECT_EQ(m().CurrentCoinNum(), 777) << "the cloud balance, not added to the local one";
  EXPECT_EQ(m().CurrentDiamondNum(), 40);
  EXPECT_EQ(m().CurrentSingleLevel(), 9);
  EXPECT_EQ(m().CurrentEquipScopeID(), 3);
  EXPECT_EQ(m().ownedWeaponIDList, (std::vector<int>{1, 2, 4}));
  EXPECT_TRUE(m().IsNoAds());
  EXPECT_TRUE(m().IsBuyGiftBox());
  EXPECT_FALSE(m().IsOffline());
  EXPECT_EQ(events.count(EventStringEnum::OnPlayerOffLine), 1);
  // The stored settings follow the cloud, the version included.
  EXPECT_EQ(Prefs::GetInt("PlayDataVersion", 0), 9);
  EXPECT_EQ(Prefs::GetInt("CurrentCoinNum", 0), 777);
  EXPECT_EQ(Prefs::GetInt("CurrentDiamonNum", 0), 40);
  EXPECT_EQ(Prefs::GetString("OwnWeaponIdList", ""), "1,2,4");
  EXPECT_EQ(Prefs::GetInt("NetworkPlayNum", 0), 12);
  EXPECT_EQ(Prefs::GetInt("LocakScopeId", 0), 3);
  EXPECT_EQ(Prefs::GetInt("IsNoAdsInGame", 0), 1) << "a bought ad removal survives the next local read";
  EXPECT_EQ(ReadCloud(DataPath()).Child("CoinNum").value().int64Value(), 777) << "the cloud is left as it was";

  // Played offline on the next start, the downloaded save is what the device has.
  m().ReadDataFromLocalOrCloud(false);
  EXPECT_EQ(m().CurrentCoinNum(), 777);
  EXPECT_TRUE(m().IsNoAds());
  EXPECT_EQ(m().cloudSaveDataClass.IsNoAdsInGame, 1);
}

TEST_F(CloudSyncTest, ACloudSaveWithoutAScopeEquipsScopeOne) {
  SetLocal(1, 100);
  std::string save = CloudSave(2, 50);
  save.replace(save.find(",\"ScopeId\":3"), 12, "");
  SetCloud(DataPath(), save);
  SignInAndSync();
  EXPECT_EQ(steps.size(), 1u);
  EXPECT_EQ(m().CurrentCoinNum(), 50);
  EXPECT_EQ(m().CurrentEquipScopeID(), 1);
}

TEST_F(CloudSyncTest, ALowerCloudVersionIsOverwrittenByTheLocalSave) {
  SetLocal(7, 300);
  SetCloud(DataPath(), CloudSave(3, 5));
  SignInAndSync();
  EXPECT_EQ(steps.size(), 1u);
  auto node = ReadCloud(DataPath());
  EXPECT_EQ(node.Child("Version").value().int64Value(), 7);
  EXPECT_EQ(node.Child("CoinNum").value().int64Value(), 300);
  EXPECT_EQ(node.Child("OwnWeaponIdList").ToString(), "1");
  EXPECT_EQ(m().CurrentCoinNum(), 300);
  EXPECT_EQ(Prefs::GetInt("PlayDataVersion", 0), 7);
}

TEST_F(CloudSyncTest, AnEqualVersionKeepsBothCopies) {
  SetLocal(7, 300);
  SetCloud(DataPath(), CloudSave(7, 5));
  SignInAndSync();
  EXPECT_EQ(steps.size(), 1u);
  EXPECT_EQ(m().CurrentCoinNum(), 300);
  EXPECT_EQ(ReadCloud(DataPath()).Child("CoinNum").value().int64Value(), 5);
  EXPECT_EQ(events.count(EventStringEnum::OnPlayerOffLine), 0);
}

struct ReadFault {
  const char* label;
  cloud::Fault fault;
};

TEST_F(CloudSyncTest, AFailedVersionReadKeepsTheLocalSave) {
  const ReadFault faults[] = {{"failed", cloud::Fault::Fail("permission denied", 1)},
                              {"cancelled", cloud::Fault::Cancel(1)},
                              {"offline", cloud::Fault::Offline(1)}};
  SetLocal(7, 300);
  SetCloud(DataPath(), CloudSave(9, 5));
  for (const auto& f : faults) {
    SCOPED_TRACE(f.label);
    steps.clear();
    cloud().faults().Set(cloud::DatabaseOperation::Get, f.fault);
    sync->OnUserLogined(CallbackLoginMessage{true});
    ASSERT_TRUE(StepUntil([&] { return !steps.empty(); }));
    harness->Step(30);
    EXPECT_EQ(steps.size(), 1u);
    EXPECT_EQ(m().CurrentCoinNum(), 300);
    EXPECT_EQ(Prefs::GetInt("PlayDataVersion", 0), 7);
    EXPECT_EQ(ReadCloud(DataPath()).Child("CoinNum").value().int64Value(), 5) << "nothing written either way";
  }
}

TEST_F(CloudSyncTest, AVersionReadThatHangsAdvancesOnceWhenItAnswers) {
  SetLocal(7, 300);
  cloud().faults().Set(cloud::DatabaseOperation::Get, cloud::Fault::Hang(1));
  persona->ReportLogin(Profile{});
  harness->Step(30);
  EXPECT_TRUE(steps.empty()) << "waiting for the answer";
  cloud().ReleaseHeld();
  ASSERT_TRUE(StepUntil([&] { return !steps.empty(); }));
  harness->Step(30);
  EXPECT_EQ(steps.size(), 1u);
  EXPECT_EQ(ReadCloud(DataPath()).Child("Version").value().int64Value(), 7) << "no cloud save: uploaded";
}

TEST_F(CloudSyncTest, ASignOutBeforeAReadAnswersStillFillsTheModelOnce) {
  struct Case {
    const char* label;
    int cloudVersion;  // 0: no cloud save
    int heldRead;      // which read is answered after the sign-out: 1 the version, 2 the node
  };
  const Case cases[] = {{"no cloud save, version read held", 0, 1},
                        {"cloud ahead, version read held", 9, 1},
                        {"cloud ahead, node read held", 9, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    steps.clear();
    SetLocal(7, 300);
    if (c.cloudVersion > 0) SetCloud(DataPath(), CloudSave(c.cloudVersion, 5));
    else cloud().GetReference(DataPath()).RemoveValueAsync();
    harness->Step(2);
    // The version read goes out at the sign-in; the node read only once its answer is in.
    if (c.heldRead == 1) cloud().faults().Set(cloud::DatabaseOperation::Get, cloud::Fault::Hang(1));
    persona->ReportLogin(Profile{});
    if (c.heldRead == 2) cloud().faults().Set(cloud::DatabaseOperation::Get, cloud::Fault::Hang(1));
    harness->Step(5);
    ASSERT_EQ(cloud().heldCount(), 1u);
    persona->ReportLogOut();
    cloud().ReleaseHeld();
    ASSERT_TRUE(StepUntil([&] { return !steps.empty(); })) << "the loader was left waiting";
    harness->Step(30);
    EXPECT_EQ(steps.size(), 1u);
    EXPECT_EQ(m().CurrentCoinNum(), 300) << "the local save";
    EXPECT_EQ(Prefs::GetInt("PlayDataVersion", 0), 7);
  }
}

TEST_F(CloudSyncTest, ADamagedCloudSaveIsNotAppliedAtAll) {
  SetLocal(7, 300);
  std::string save = CloudSave(9, 5);
  save.replace(save.find("\"DiamondNum\":40"), 15, "\"DiamondNum\":\"lots\"");
  SetCloud(DataPath(), save);
  SignInAndSync();
  EXPECT_EQ(steps.size(), 1u);
  EXPECT_EQ(m().CurrentCoinNum(), 300) << "the local save, untouched";
  EXPECT_EQ(m().CurrentSingleLevel(), 4);
  EXPECT_EQ(Prefs::GetInt("PlayDataVersion", 0), 7) << "the version is not taken from a save that was not applied";
  EXPECT_EQ(ReadCloud(DataPath()).Child("CoinNum").value().int64Value(), 5);
  EXPECT_TRUE(engine::Log::CapturedContains("Cloud save could not be read", engine::LogLevel::Error));
}

TEST_F(CloudSyncTest, AFailedUploadLosesNothingAndTheNextSyncUploads) {
  SetLocal(7, 300);
  SetCloud(DataPath(), CloudSave(3, 5));
  cloud().faults().Set(cloud::DatabaseOperation::Update, cloud::Fault::Fail("quota", 1));
  SignInAndSync();
  EXPECT_EQ(steps.size(), 1u);
  EXPECT_EQ(m().CurrentCoinNum(), 300);
  EXPECT_EQ(Prefs::GetInt("PlayDataVersion", 0), 7);
  EXPECT_EQ(ReadCloud(DataPath()).Child("Version").value().int64Value(), 3);

  steps.clear();
  persona->ReportLogin(Profile{});  // a later sign-in in the same run
  ASSERT_TRUE(StepUntil([&] { return !steps.empty(); }));
  harness->Step(30);
  EXPECT_EQ(steps.size(), 1u);
  EXPECT_EQ(ReadCloud(DataPath()).Child("Version").value().int64Value(), 7);
  EXPECT_EQ(ReadCloud(DataPath()).Child("CoinNum").value().int64Value(), 300);
}

TEST_F(CloudSyncTest, TheLeaderboardOnlyEverGrows) {
  const std::string id = engine::Application::deviceUniqueIdentifier();
  SetCloud("Leaderboard/total_level/GLOBAL/" + id, "50");
  SetLocal(5, 100);
  SignInAndSync();
  EXPECT_EQ(ReadCloud("Leaderboard/total_level/GLOBAL/" + id).value().int64Value(), 50);
  EXPECT_EQ(ReadCloud("Leaderboard/total_level/" + engine::Application::region() + "/" + id).value().int64Value(), 6);
}

TEST_F(CloudSyncTest, AFailedSignInStartsNoSync) {
  SetLocal(5, 100);
  sync->OnUserLogined(CallbackLoginMessage{false});
  harness->Step(30);
  EXPECT_TRUE(steps.empty());
  EXPECT_FALSE(ReadCloud(DataPath()).exists());
}

class CloudSyncStartTest : public DataFixture {};

TEST_F(CloudSyncStartTest, TheSyncWaitsForTheCloudModuleWhenItStartsFirst) {
  LoadShippedTables();
  steps.clear();
  auto* services = engine::GameObject::Create("Services");
  auto* persona = services->AddComponent<PersonaLoomManager>();
  services->AddComponent<GamePlayDataManager>();
  harness->Step();  // started before the cloud module has answered
  engine::Prefs::SetInt("PlayDataVersion", 3);
  persona->ReportInit(true);
  persona->ReportLogin(Profile{});
  ASSERT_TRUE(StepUntil([&] { return !steps.empty(); }));
  harness->Step(30);
  EXPECT_EQ(steps.size(), 1u);
  auto task = cloud::Database::DefaultInstance()
                  ->GetReference("Users/" + engine::Application::deviceUniqueIdentifier() + "/Data/Version")
                  .GetValueAsync();
  ASSERT_TRUE(StepUntil([&] { return task->isDone(); }));
  EXPECT_EQ(task->result().value().int64Value(), 3);
}

}  // namespace
