// The cloud-save sync at sign-in against the embedded realtime database: each version case, and
// failures injected on the way. No save may be lost, and each sync fills the model and advances
// the loader exactly once.
#include <gtest/gtest.h>

#include <functional>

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

// Runs the sign-in sync between the stored settings and the embedded cloud database, then inspects
// both copies. A test sets up the saves with SetLocal and SetCloud and reports a login; `steps`
// records each advance of the loader, and SignInAndSync waits for the first. Because that wait
// ends once `steps` is not empty, it has to be cleared before another sync in the same test.
// Injected faults apply to the shared database, so they are set after the preparing writes, and
// ReadCloud clears them before it reads.
class CloudSyncTest : public DataFixture {
 protected:
  void SetUp() override {
    DataFixture::SetUp();
    LoadShippedTables();
    // Cleared after the tables are loaded, so that what is recorded from here on comes from the
    // sync.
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
  // Waits until the write has landed, so a sync started next finds it. The text "null" removes the
  // node, which lets a loop begin a case without the leftovers of the one before.
  void SetCloud(const std::string& path, const std::string& json) {
    auto task = cloud().GetReference(path).SetRawJsonValueAsync(json);
    ASSERT_TRUE(StepUntil([&] { return task->isDone(); }));
    ASSERT_TRUE(task->isCompletedSuccessfully()) << task->errorMessage();
  }
  cloud::DataSnapshot ReadCloud(const std::string& path) {
    // Keeps a leftover fault from hitting the check itself. A fault meant for a later sync
    // therefore has to be set after this call.
    cloud().faults().ClearAll();
    auto task = cloud().GetReference(path).GetValueAsync();
    EXPECT_TRUE(StepUntil([&] { return task->isDone(); }));
    return task->result();
  }
  /// A local save: version, balance and owned weapons in the stored settings; `synced` when it has
  /// met the cloud before.
  void SetLocal(int version, int coins, const std::string& weapons = "1", bool synced = true) {
    // Version 0 leaves the key unwritten, as on a device that has never counted a change.
    if (version > 0) Prefs::SetInt("PlayDataVersion", version);
    Prefs::SetInt("CloudSaveSynced", synced ? 1 : 0);
    Prefs::SetInt("CurrentCoinNum", coins);
    Prefs::SetString("OwnWeaponIdList", weapons);
    Prefs::SetInt("LocalLevelIndex", 4);
    // Three medals mean that level 4 is the next to play, in agreement with the level index above.
    Prefs::SetString("SingleLevelStarState", "1_2_3");
    Prefs::SetInt("NetWorkWinNum", 2);
    Prefs::SetInt("CurrentNoWindPropNum", 0);
  }
  /// Signs in and runs frames until the sync has advanced the loader (and a little longer, so a
  /// second advance or a pending write would show).
  void SignInAndSync() {
    persona->ReportLogin(Profile{engine::Application::deviceUniqueIdentifier(), "Player1234", "", "US"});
    ASSERT_TRUE(StepUntil([&] { return !steps.empty(); })) << "the loader never advanced";
    // The wait above ends at the first advance, which may come before the upload has been
    // answered.
    harness->Step(30);
  }
  // A complete save of sixteen children whose values differ from SetLocal's, so a check can tell
  // which copy won: level 9 with eight medals here against level 4 with three there. `extra` goes
  // in before the closing brace and has to bring its own leading comma.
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
  // The loader moves on even though there is nothing to transfer in either direction.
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
  // The score is the level plus the duels won, and the same number goes to the worldwide board and
  // to the board of the region.
  EXPECT_EQ(ReadCloud("Leaderboard/total_level/GLOBAL/" + id).value().int64Value(), 4 + 2);
  EXPECT_EQ(ReadCloud("Leaderboard/total_level/" + engine::Application::region() + "/" + id).value().int64Value(), 6);
  EXPECT_EQ(m().CurrentCoinNum(), 1234);
}

TEST_F(CloudSyncTest, AHigherCloudVersionIsDownloadedAndApplied) {
  SetLocal(7, 100);
  SetCloud(DataPath(), CloudSave(9, 777));
  // Both saves have met before, so the versions alone decide: 9 is above 7 and the cloud copy
  // replaces the local one.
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
  // This read does not involve the cloud, so it shows that the download reached the stored
  // settings and not just the model.
  EXPECT_EQ(m().CurrentCoinNum(), 777);
  EXPECT_TRUE(m().IsNoAds());
  EXPECT_EQ(m().cloudSaveDataClass.IsNoAdsInGame, 1);
}

TEST_F(CloudSyncTest, ACloudSaveWithoutAScopeEquipsScopeOne) {
  SetLocal(1, 100);
  std::string save = CloudSave(2, 50);
  // Cuts the 12 characters of the scope entry together with its comma, so the rest is still valid
  // JSON. An absent scope is filled in with 1 and does not count as damage.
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
  // The cloud's weapons 2 and 4 are gone. Between saves that have met before, the newer one
  // replaces the node and owned weapons are not merged.
  EXPECT_EQ(node.Child("OwnWeaponIdList").ToString(), "1");
  EXPECT_EQ(m().CurrentCoinNum(), 300);
  EXPECT_EQ(Prefs::GetInt("PlayDataVersion", 0), 7);
}

// The coins differ on purpose, 300 against 5, so a copy in either direction would show. Equal
// versions count as the same save and nothing is transferred.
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
  // The cloud is ahead, so a version read that worked would bring in 5 coins. Keeping 300 shows
  // that a failed read is not taken for an absent or older save.
  SetCloud(DataPath(), CloudSave(9, 5));
  for (const auto& f : faults) {
    SCOPED_TRACE(f.label);
    steps.clear();
    // Each fault is used up by one read, the version read that opens the sync. As no case changes
    // either copy, the saves are prepared once for all three.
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

TEST_F(CloudSyncTest, ASyncWithoutAnAnswerGivesUpAtTheLimitAndFillsTheModelOnce) {
  struct Case {
    const char* label;
    int heldRead;   // 1 the version read, 2 the node read; 0: the connection is lost instead
  };
  const Case cases[] = {{"version read never answers", 1}, {"node read never answers", 2}, {"connection lost", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    steps.clear();
    SetLocal(7, 300);
    SetCloud(DataPath(), CloudSave(9, 5));
    if (c.heldRead == 1) cloud().faults().Set(cloud::DatabaseOperation::Get, cloud::Fault::Hang(1));
    if (c.heldRead == 0) cloud().GoOffline();
    persona->ReportLogin(Profile{});
    // Set only after the login, when the version read is already on its way, so the hang catches
    // the second read.
    if (c.heldRead == 2) cloud().faults().Set(cloud::DatabaseOperation::Get, cloud::Fault::Hang(1));
    // The two advances lie on either side of the 15 s limit: 14.5 s is still waiting, 15.5 s is
    // past it.
    harness->Advance(14.5);
    EXPECT_TRUE(steps.empty()) << "still within the limit";
    harness->Advance(1.0);
    ASSERT_EQ(steps.size(), 1u) << "given up at 15 s";
    EXPECT_TRUE(engine::Log::CapturedContains("no answer in time", engine::LogLevel::Warning));
    EXPECT_EQ(m().CurrentCoinNum(), 300);

    // The answers that come late change nothing.
    cloud().ReleaseHeld();
    cloud().GoOnline();
    harness->Step(30);
    StepUntil([] { return false; }, 30);
    EXPECT_EQ(steps.size(), 1u);
    EXPECT_EQ(m().CurrentCoinNum(), 300);
    EXPECT_EQ(Prefs::GetInt("PlayDataVersion", 0), 7);
  }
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
    // Written again for each case, because the stored settings outlast the loop's round.
    SetLocal(7, 300);
    if (c.cloudVersion > 0) SetCloud(DataPath(), CloudSave(c.cloudVersion, 5));
    else cloud().GetReference(DataPath()).RemoveValueAsync();
    harness->Step(2);
    // The version read goes out at the sign-in; the node read only once its answer is in.
    if (c.heldRead == 1) cloud().faults().Set(cloud::DatabaseOperation::Get, cloud::Fault::Hang(1));
    persona->ReportLogin(Profile{});
    if (c.heldRead == 2) cloud().faults().Set(cloud::DatabaseOperation::Get, cloud::Fault::Hang(1));
    harness->Step(5);
    // Exactly one read is waiting, so the fault caught the intended one and the sign-out below
    // really comes before its answer.
    ASSERT_EQ(cloud().heldCount(), 1u);
    persona->ReportLogOut();
    cloud().ReleaseHeld();
    ASSERT_TRUE(StepUntil([&] { return !steps.empty(); })) << "the loader was left waiting";
    harness->Step(30);
    EXPECT_EQ(steps.size(), 1u);
    // The local save is used even where the cloud is ahead at version 9: an answer that arrives
    // after the sign-out is not applied, but the loader still has to be released.
    EXPECT_EQ(m().CurrentCoinNum(), 300) << "the local save";
    EXPECT_EQ(Prefs::GetInt("PlayDataVersion", 0), 7);
  }
}

TEST_F(CloudSyncTest, ADamagedCloudSaveIsKeptAsideAndTheLocalSaveTakesItsPlace) {
  struct Case {
    const char* label;
    std::string from, to;
    // If the damaged node's version can be read, the replacement goes one above it: 9 gives 10. If
    // the version itself is the damage, there is nothing to exceed and the device keeps its own 7.
    int newVersion;
  };
  const Case cases[] = {{"a value that is no number", "\"DiamondNum\":40", "\"DiamondNum\":\"lots\"", 10},
                        {"a version that is no number", "\"Version\":9", "\"Version\":\"nine\"", 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    steps.clear();
    SetLocal(7, 300);
    std::string save = CloudSave(9, 5);
    // Swaps one value for text of another type. The result is still valid JSON, so the damage
    // comes to light only when the fields are read.
    save.replace(save.find(c.from), c.from.size(), c.to);
    SetCloud(DataPath(), save);
    // Empties the place for damaged saves, so that the count of one below holds in the second case
    // too.
    SetCloud("Users/" + engine::Application::deviceUniqueIdentifier() + "/Damaged", "null");
    SignInAndSync();
    EXPECT_EQ(steps.size(), 1u);
    EXPECT_EQ(m().CurrentCoinNum(), 300) << "the local save, untouched";
    EXPECT_EQ(m().CurrentSingleLevel(), 4);
    EXPECT_TRUE(engine::Log::CapturedContains("Cloud save could not be read", engine::LogLevel::Error));

    // Nothing silently destroyed: the damaged node is kept aside, whole.
    auto damaged = ReadCloud("Users/" + engine::Application::deviceUniqueIdentifier() + "/Damaged");
    ASSERT_EQ(damaged.childrenCount(), 1u);
    EXPECT_EQ(damaged.children().front().Child("CoinNum").value().int64Value(), 5);
    // The backup goes on: the node holds this device's save, above the damaged version.
    auto node = ReadCloud(DataPath());
    EXPECT_EQ(node.Child("Version").value().int64Value(), c.newVersion);
    EXPECT_EQ(node.Child("CoinNum").value().int64Value(), 300);
    // SetLocal sets no diamonds, so the model is the reference here. It also shows that the
    // unreadable "lots" did not stay in the node.
    EXPECT_EQ(node.Child("DiamondNum").value().int64Value(), m().CurrentDiamondNum());
    // The local version is raised together with the cloud's. If it stayed at 7 with the cloud at
    // 10, the next sign-in would see the cloud ahead and download instead of finding equal
    // versions.
    EXPECT_EQ(Prefs::GetInt("PlayDataVersion", 0), c.newVersion);
  }
}

TEST_F(CloudSyncTest, AFailedUploadLosesNothingAndTheNextSyncUploads) {
  SetLocal(7, 300);
  SetCloud(DataPath(), CloudSave(3, 5));
  // The upload runs as a transaction, so this leaves the reads before it alone and fails just the
  // write.
  cloud().faults().Set(cloud::DatabaseOperation::Transaction, cloud::Fault::Fail("quota", 1));
  SignInAndSync();
  EXPECT_EQ(steps.size(), 1u);
  EXPECT_EQ(m().CurrentCoinNum(), 300);
  // The version staying at 7, above the cloud's 3, is what makes the later sign-in try the upload
  // again.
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

// Without a previous meeting the versions count different histories, so 30 against 5 says nothing
// about which is newer. The cloud career wins and purchases are joined to it: weapon 3 is appended
// to 1, 2, 4, and the ad removal stays if either side has it.
TEST_F(CloudSyncTest, ASaveThatNeverMetTheCloudTakesTheCloudCareerAndKeepsItsPurchases) {
  // A fresh install that played before signing in: many small changes, so a high count.
  SetLocal(30, 1410, "1,3", /*synced=*/false);
  Prefs::SetInt("LocalLevelIndex", 1);
  Prefs::SetString("SingleLevelStarState", "");
  Prefs::SetInt("IsNoAdsInGame", 1);
  std::string career = CloudSave(5, 90000);
  // Both texts are 17 characters long and only the digit changes. With the cloud's flag at 0, an
  // ad removal found afterwards can only have come from this device.
  career.replace(career.find("\"IsNoAdsInGame\":1"), 17, "\"IsNoAdsInGame\":0");
  SetCloud(DataPath(), career);
  SignInAndSync();
  EXPECT_EQ(steps.size(), 1u);
  EXPECT_EQ(m().CurrentCoinNum(), 90000) << "the cloud career";
  EXPECT_EQ(m().CurrentSingleLevel(), 9);
  EXPECT_EQ(m().ownedWeaponIDList, (std::vector<int>{1, 2, 4, 3})) << "the bought weapon stays";
  EXPECT_TRUE(m().IsNoAds()) << "the bought ad removal stays";
  EXPECT_EQ(Prefs::GetInt("CloudSaveSynced", 0), 1);
  // The cloud gets what was kept, with a version above its own.
  auto node = ReadCloud(DataPath());
  // The joined save differs from the stored one, so it needs a version of its own, 5 + 1.
  EXPECT_EQ(node.Child("Version").value().int64Value(), 6);
  EXPECT_EQ(node.Child("CoinNum").value().int64Value(), 90000);
  EXPECT_EQ(node.Child("OwnWeaponIdList").ToString(), "1,2,4,3");
  EXPECT_EQ(node.Child("IsNoAdsInGame").value().int64Value(), 1);
  // Down from 30. At the first meeting the device gives up its own count and continues from the
  // cloud's, so that later comparisons mean something.
  EXPECT_EQ(Prefs::GetInt("PlayDataVersion", 0), 6);
}

TEST_F(CloudSyncTest, ASaveThatNeverMetTheCloudWithNothingBoughtLeavesTheCloudAsItIs) {
  SetLocal(30, 1410, "1", /*synced=*/false);
  SetCloud(DataPath(), CloudSave(5, 90000));
  SignInAndSync();
  EXPECT_EQ(m().CurrentCoinNum(), 90000);
  // Nothing had to be joined, so the cloud's version is taken over unchanged and no upload
  // follows.
  EXPECT_EQ(Prefs::GetInt("PlayDataVersion", 0), 5);
  auto node = ReadCloud(DataPath());
  EXPECT_EQ(node.Child("Version").value().int64Value(), 5);
  EXPECT_EQ(node.Child("CoinNum").value().int64Value(), 90000);

  // From now on the versions decide: progress here goes up at the next sign-in.
  m().AddCoinNum(100, 0);
  steps.clear();
  SignInAndSync();
  EXPECT_EQ(ReadCloud(DataPath()).Child("CoinNum").value().int64Value(), 90100);
  EXPECT_EQ(ReadCloud(DataPath()).Child("Version").value().int64Value(), 6);
}

TEST_F(CloudSyncTest, ACloudCopyThatFallsBehindWhileItIsReadIsNotAppliedButOverwritten) {
  // Signed in later in the run: the model holds the local save, the cloud looks ahead.
  SetLocal(8, 1000);
  // Fills the model before the sign-in, since the coins below are added to what the model holds at
  // that moment.
  m().ReadDataFromLocalOrCloud(false);
  steps.clear();
  SetCloud(DataPath(), CloudSave(9, 777));
  persona->ReportLogin(Profile{});
  cloud().faults().Set(cloud::DatabaseOperation::Get, cloud::Fault::Hang(1));  // the node read
  harness->Step(5);
  ASSERT_EQ(cloud().heldCount(), 1u);
  for (int i = 0; i < 3; ++i) m().AddCoinNum(200, 0);  // earned meanwhile: version 11
  // The node in this answer has version 9, but three changes have meanwhile taken the local save
  // from 8 to 11 and from 1000 to 1600 coins. The versions must be compared again when the node
  // arrives; relying on the comparison made before the read would wipe out those coins.
  cloud().ReleaseHeld();
  ASSERT_TRUE(StepUntil([&] { return !steps.empty(); }));
  harness->Step(30);
  EXPECT_EQ(steps.size(), 1u);
  EXPECT_EQ(m().CurrentCoinNum(), 1600) << "what was earned stays";
  EXPECT_EQ(Prefs::GetInt("PlayDataVersion", 0), 11) << "the version never goes down";
  auto node = ReadCloud(DataPath());
  EXPECT_EQ(node.Child("Version").value().int64Value(), 11);
  EXPECT_EQ(node.Child("CoinNum").value().int64Value(), 1600);
}

// A change that did not raise the version would stay on the device, because the next sign-in would
// find equal versions and upload nothing. Each case makes one kind of change after a first backup
// and looks for it in the cloud.
TEST_F(CloudSyncTest, EveryKindOfProgressReachesTheCloudAtTheNextSignIn) {
  struct Case {
    const char* label;
    std::function<void(GamePlayData&)> play;
    const char* key;
    std::string value;
  };
  const Case cases[] = {
      {"a medal won", [](GamePlayData& d) { d.UpdateSingleLevelStarState(4, SingleLevelRecordType::Gold); },
       "SingleLevelStarString", "1_2_3_1"},
      {"a level reached", [](GamePlayData& d) { d.UpdateSingleLevelStarState(4, SingleLevelRecordType::Bronze); },
       "SingleLevelNum", "5"},
      {"a prop used", [](GamePlayData& d) { d.SetAddBulletPropNum(d.AddBulletPropNum() - 1); }, "AddBulletPropNum", "1"},
      {"a duel played", [](GamePlayData& d) { d.AddNetWorkPlayTime(0); }, "networkPlayTimes", "1"},
      {"the gift box", [](GamePlayData& d) { d.SetIsBuyGiftBox(true); }, "IsBuyGiftBox", "1"},
      {"a weapon equipped", [](GamePlayData& d) { d.SetCurrentEquipWeaponId(1); d.SetCurrentEquipWeaponId(2); },
       "WeaponId", "2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    steps.clear();
    SetLocal(7, 300);
    // SetLocal does not cover these settings and the cases change them, so they are put back each
    // time. The expected values build on them: 2 bullets less one used gives 1, and 0 duels plus
    // one gives 1.
    Prefs::SetInt("CurrentAddBulletPropNum", 2);
    Prefs::SetInt("NetworkPlayNum", 0);
    Prefs::SetInt("IsBuyGiftBox", 0);
    Prefs::SetInt("LoaclWeaponId", 1);
    SetCloud(DataPath(), "null");
    SignInAndSync();  // uploads version 7: both copies alike
    // Confirms the starting point, since a higher version found later must come from the change
    // and not from a first upload.
    ASSERT_EQ(ReadCloud(DataPath()).Child("Version").value().int64Value(), 7);
    c.play(m());
    steps.clear();
    SignInAndSync();
    auto node = ReadCloud(DataPath());
    // Only a rise is required, because one case may make more than one change, as the equipping of
    // two weapons in turn does.
    EXPECT_GT(node.Child("Version").value().int64Value(), 7);
    EXPECT_EQ(node.Child(c.key).ToString(), c.value);
  }
}

TEST_F(CloudSyncTest, AStaleUploadReleasedLateCannotPutAnOlderSaveBack) {
  SetLocal(7, 300);
  SetCloud(DataPath(), CloudSave(3, 5));
  // The upload of version 7 is held (and the leaderboard commit after it).
  cloud().faults().Set(cloud::DatabaseOperation::Update, cloud::Fault::Hang(1));
  cloud().faults().Set(cloud::DatabaseOperation::Transaction, cloud::Fault::Hang(2));
  SignInAndSync();
  // The sync above advanced the loader although neither write had been answered, so the player
  // does not wait for an upload.
  ASSERT_EQ(cloud().heldCount(), 2u);
  cloud().faults().ClearAll();
  m().AddCoinNum(50, 0);
  steps.clear();
  SignInAndSync();  // version 8 goes through
  ASSERT_EQ(ReadCloud(DataPath()).Child("Version").value().int64Value(), 8);
  // The held upload brings version 7 with 300 coins to a node that now holds version 8 with 350.
  // It must be judged by what is stored when it runs; judged by the version 3 seen at the sign-in,
  // it would take the save backwards.
  cloud().ReleaseHeld();
  harness->Step(30);
  StepUntil([] { return false; }, 30);
  auto node = ReadCloud(DataPath());
  EXPECT_EQ(node.Child("Version").value().int64Value(), 8) << "the version only rises";
  EXPECT_EQ(node.Child("CoinNum").value().int64Value(), 350);
}

TEST_F(CloudSyncTest, TheLeaderboardOnlyEverGrows) {
  const std::string id = engine::Application::deviceUniqueIdentifier();
  SetCloud("Leaderboard/total_level/GLOBAL/" + id, "50");
  SetLocal(5, 100);
  SignInAndSync();
  // This device's score is 4 + 2 = 6, below the stored 50. The two boards are judged separately,
  // so the empty regional one still receives the 6.
  EXPECT_EQ(ReadCloud("Leaderboard/total_level/GLOBAL/" + id).value().int64Value(), 50);
  EXPECT_EQ(ReadCloud("Leaderboard/total_level/" + engine::Application::region() + "/" + id).value().int64Value(), 6);
}

TEST_F(CloudSyncTest, AFailedSignInStartsNoSync) {
  SetLocal(5, 100);
  sync->OnUserLogined(CallbackLoginMessage{false});
  // No advance is expected, so there is nothing to wait for and a fixed number of frames has to
  // do.
  harness->Step(30);
  EXPECT_TRUE(steps.empty());
  EXPECT_FALSE(ReadCloud(DataPath()).exists());
}

// Has no services of its own, because the order in which they start and report is what is tested.
// The setup of the larger fixture reports the cloud module ready before the first frame, which
// would hide this case.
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
  // Reported straight after the module is ready, with no frame in between. The sync must already
  // be listening by then, or the login would pass unnoticed and the loader would never advance.
  persona->ReportLogin(Profile{});
  ASSERT_TRUE(StepUntil([&] { return !steps.empty(); }));
  harness->Step(30);
  EXPECT_EQ(steps.size(), 1u);
  auto task = cloud::Database::DefaultInstance()
                  ->GetReference("Users/" + engine::Application::deviceUniqueIdentifier() + "/Data/Version")
                  .GetValueAsync();
  ASSERT_TRUE(StepUntil([&] { return task->isDone(); }));
  // Version 3 is all that was stored for this save, and it is enough to make the sync upload.
  EXPECT_EQ(task->result().value().int64Value(), 3);
}

}  // namespace
