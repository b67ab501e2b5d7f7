// The data model's setters: limit, stored setting, change event only on a change, cloud-save
// mirror, and the save version raised by every change (and by every amount added or spent).
#include <gtest/gtest.h>

#include <functional>

#include "app/events/EventStringEnum.h"
#include "data/ArchiveData.h"
#include "data/GamePlayData.h"
#include "data/GamePlayDataManager.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "tests/data/DataFixture.h"
#include "tests/data/EventCounter.h"

using engine::Prefs;

namespace {

// A missing key reads as 0, so tests that expect a plain number, such as 5 for the duel counters
// and the gift box, count from a save that has no version yet.
int Version() { return Prefs::GetInt("PlayDataVersion", 0); }

// Binds the model's events to one counter per test. Listen is enough where a test only counts,
// while ListenIdFlag also keeps the id and flag of each event, which the equipment test reads back
// through args.
class WriteThroughTest : public DataFixture {
 protected:
  void SetUp() override {
    DataFixture::SetUp();
    for (auto name : {EventStringEnum::OnAssetNumChanged, EventStringEnum::OnPropNumBeChanged, EventStringEnum::IsBuyGiftBox})
      events.Listen(name);
    for (auto name : {EventStringEnum::OnSelectedWeaponChanged, EventStringEnum::OnSelectedBulletChanged,
                      EventStringEnum::OnSelectedScopeChanged})
      events.ListenIdFlag(name);
  }
  GamePlayData& m() { return GamePlayData::Instance(); }
  EventCounter events;
};

// One row of the table-driven tests: how to call a setter and where its value must turn up, in the
// model, the settings and the cloud-save mirror.
struct IntSetter {
  const char* label;
  std::function<void(GamePlayData&, int)> set;
  std::function<int(const GamePlayData&)> get;
  const char* key;
  std::function<int(const CloudSavedData&)> record;
  const char* event;  // nullptr: no event
  // True when a negative value becomes 0 in memory too; false when only the stored setting is
  // limited, so after -5 the model holds -5 and the setting 0.
  bool clampsAtZero;
};

// The keys repeat the exact spelling the setters write, odd as some look. Changing one here alone
// makes the test look for a setting that is not there.
const std::vector<IntSetter>& IntSetters() {
  static const std::vector<IntSetter> setters = {
      {"coins", &GamePlayData::SetCurrentCoinNum, &GamePlayData::CurrentCoinNum, "CurrentCoinNum",
       [](const CloudSavedData& r) { return r.CoinNum; }, EventStringEnum::OnAssetNumChanged, true},
      {"diamonds", &GamePlayData::SetCurrentDiamondNum, &GamePlayData::CurrentDiamondNum, "CurrentDiamonNum",
       [](const CloudSavedData& r) { return r.DiamondNum; }, EventStringEnum::OnAssetNumChanged, true},
      {"no-wind props", &GamePlayData::SetNoWindPropNum, &GamePlayData::NoWindPropNum, "CurrentNoWindPropNum",
       [](const CloudSavedData& r) { return r.NoWindPropNum; }, EventStringEnum::OnPropNumBeChanged, true},
      {"extra-bullet props", &GamePlayData::SetAddBulletPropNum, &GamePlayData::AddBulletPropNum,
       "CurrentAddBulletPropNum", [](const CloudSavedData& r) { return r.AddBulletPropNum; },
       EventStringEnum::OnPropNumBeChanged, true},
      {"duels won", &GamePlayData::SetNetworkWinNum, &GamePlayData::NetworkWinNum, "NetWorkWinNum",
       [](const CloudSavedData& r) { return r.networkWinTimes; }, nullptr, false},
      {"duels played", &GamePlayData::SetNetworkPlayNum, &GamePlayData::NetworkPlayNum, "NetworkPlayNum",
       [](const CloudSavedData& r) { return r.networkPlayTimes; }, nullptr, false},
  };
  return setters;
}

// All rows run on one model, so the events are cleared and the version is read again for each.
// Coins and diamonds share an event, as do both kinds of props; without the clearing, the second
// of a pair would start at a count of 1.
TEST_F(WriteThroughTest, SettersWriteThroughOnlyOnAChange) {
  for (const auto& s : IntSetters()) {
    SCOPED_TRACE(s.label);
    events.Clear();
    int before = s.record(m().cloudSaveDataClass);
    const int version = Version();

    // The key must still be absent here, so nothing earlier in the test may write it; that absence
    // is what shows the setter returned without storing.
    s.set(m(), s.get(m()));  // the value it already has
    EXPECT_FALSE(Prefs::HasKey(s.key)) << "nothing written";
    EXPECT_EQ(s.record(m().cloudSaveDataClass), before);
    if (s.event) {
      EXPECT_EQ(events.count(s.event), 0);
    }

    s.set(m(), 7);
    EXPECT_EQ(s.get(m()), 7);
    // The fallback of -100 tells a key that was not written apart from a stored value.
    EXPECT_EQ(Prefs::GetInt(s.key, -100), 7);
    EXPECT_EQ(s.record(m().cloudSaveDataClass), 7);
    if (s.event) {
      EXPECT_EQ(events.count(s.event), 1);
    }

    EXPECT_EQ(Version(), version + 1) << "a change raises the save version";
    s.set(m(), 7);
    if (s.event) {
      EXPECT_EQ(events.count(s.event), 1) << "no event for the same value";
    }
    EXPECT_EQ(Version(), version + 1) << "no change, no new version";
  }
}

// Uses -5 to show that the comparison comes before the limit: the result is the 0 that was there
// already, yet the setting is written and the event raised.
TEST_F(WriteThroughTest, LimitsApplyAndTheChangeTestSeesTheValuePassedIn) {
  for (const auto& s : IntSetters()) {
    SCOPED_TRACE(s.label);
    events.Clear();
    s.set(m(), -5);  // at 0: -5 differs from 0, so it writes even though the stored value stays 0
    if (s.clampsAtZero) {
      EXPECT_EQ(s.get(m()), 0);
      EXPECT_EQ(s.record(m().cloudSaveDataClass), 0);
      if (s.event) {
      EXPECT_EQ(events.count(s.event), 1);
    }
    } else {
      EXPECT_EQ(s.get(m()), -5) << "no limit in memory";
    }
    // Reading with a fallback of 0 would pass even if nothing had been written; -100 makes a
    // missing key fail.
    EXPECT_EQ(Prefs::GetInt(s.key, -100), 0) << "stored as 0";
  }
}

// Follows one coin balance through 200, 0, 500 and the largest int. Unlike the setters, the adding
// methods raise the version for an amount of 0 as well.
TEST_F(WriteThroughTest, AddingCoinsOrDiamondsNeverGoesBelowZeroAndRaisesTheVersion) {
  m().SetCurrentCoinNum(200);
  // Read after the 200 coins are set, so that change is not part of the counts below.
  const int version = Version();
  events.Clear();
  // 200 - 300 would be -100; the balance stops at 0, with one event and one version for the whole
  // step.
  m().AddCoinNum(-300, 0);
  EXPECT_EQ(m().CurrentCoinNum(), 0);
  EXPECT_EQ(Prefs::GetInt("CurrentCoinNum", -1), 0);
  EXPECT_EQ(events.count(EventStringEnum::OnAssetNumChanged), 1);
  EXPECT_EQ(Version(), version + 1) << "one new version per amount";
  m().AddDiamondNum(15, 0);
  // The reward takes the coins from 0 to 500 and counts as one amount, so with the coin and
  // diamond calls before it the version is up by 3.
  m().AddWatchAdsReward();
  EXPECT_EQ(m().CurrentDiamondNum(), 15);
  EXPECT_EQ(m().cloudSaveDataClass.DiamondNum, 15);
  EXPECT_EQ(m().CurrentCoinNum(), 500);
  EXPECT_EQ(Version(), version + 3);
  m().AddCoinNum(0, 0);
  EXPECT_EQ(Version(), version + 4) << "an amount counts even when the balance stays";
  // 500 plus the largest int does not fit in an int, so this step checks the upper limit.
  m().AddCoinNum(std::numeric_limits<int>::max(), 0);
  EXPECT_EQ(m().CurrentCoinNum(), std::numeric_limits<int>::max()) << "saturates instead of wrapping to 0";
}

// With an argument of 1, a call raises both the played and the won counter, so two calls give 2
// and 2 and four versions. The second purchase of the gift box changes nothing and adds neither
// event nor version.
TEST_F(WriteThroughTest, DuelCountersAndTheGiftBox) {
  m().AddNetWorkPlayTime(1);
  m().AddNetWorkPlayTime(1);
  EXPECT_EQ(m().NetworkPlayNum(), 2);
  EXPECT_EQ(m().NetworkWinNum(), 2);
  EXPECT_EQ(Prefs::GetInt("NetworkPlayNum", 0), 2);
  EXPECT_EQ(Prefs::GetInt("NetWorkWinNum", 0), 2);
  EXPECT_EQ(m().cloudSaveDataClass.networkPlayTimes, 2);
  EXPECT_EQ(m().cloudSaveDataClass.networkWinTimes, 2);

  m().SetIsBuyGiftBox(true);
  m().SetIsBuyGiftBox(true);
  EXPECT_EQ(events.count(EventStringEnum::IsBuyGiftBox), 1);
  EXPECT_EQ(Prefs::GetInt("IsBuyGiftBox", 0), 1);
  EXPECT_EQ(m().cloudSaveDataClass.IsBuyGiftBox, 1);
  EXPECT_FALSE(m().IsCanShowGiftBoxToday()) << "bought: never offered again";
  EXPECT_EQ(Version(), 2 + 2 + 1) << "each counter's change and the gift box";
}

// The second call finds the ads already removed and leaves the version at 1.
TEST_F(WriteThroughTest, TheAdRemovalRaisesTheVersionOnce) {
  m().NoAdsInGame();
  m().NoAdsInGame();
  EXPECT_TRUE(m().IsNoAds());
  EXPECT_EQ(Prefs::GetInt("IsNoAdsInGame", 0), 1);
  EXPECT_EQ(m().cloudSaveDataClass.IsNoAdsInGame, 1);
  EXPECT_EQ(Version(), 1);
}

// For tests that depend on table contents, such as the fallback for an unknown item id or the cap
// at the number of levels. The tables are loaded after the base set-up has run.
class WriteThroughWithTablesTest : public WriteThroughTest {
 protected:
  void SetUp() override {
    WriteThroughTest::SetUp();
    LoadShippedTables();
  }
};

// The model starts with id 1 equipped, so setting 1 is no change. Setting 2 and then the unknown
// 99, which falls back to 1, are two changes, and the events carry the id after the fallback, not
// 99.
TEST_F(WriteThroughWithTablesTest, EquipmentSettersRaiseTheNewIdAndFalse) {
  struct Case {
    const char* label;
    void (GamePlayData::*set)(int);
    int (GamePlayData::*get)() const;
    const char* event;
    const char* key;
    int CloudSavedData::*record;
  } cases[] = {
      {"weapon", &GamePlayData::SetCurrentEquipWeaponId, &GamePlayData::CurrentEquipWeaponId,
       EventStringEnum::OnSelectedWeaponChanged, "LoaclWeaponId", &CloudSavedData::WeaponId},
      {"bullet", &GamePlayData::SetCurrentEquipBulletId, &GamePlayData::CurrentEquipBulletId,
       EventStringEnum::OnSelectedBulletChanged, "LocakBulletId", &CloudSavedData::BulletId},
      {"scope", &GamePlayData::SetCurrentEquipScopeID, &GamePlayData::CurrentEquipScopeID,
       EventStringEnum::OnSelectedScopeChanged, "LocakScopeId", &CloudSavedData::ScopeId},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.label);
    (m().*c.set)(1);
    EXPECT_EQ(events.count(c.event), 0) << "already equipped";
    EXPECT_FALSE(Prefs::HasKey(c.key));
    (m().*c.set)(2);
    EXPECT_EQ((m().*c.get)(), 2);
    EXPECT_EQ(Prefs::GetInt(c.key, 0), 2);
    EXPECT_EQ(m().cloudSaveDataClass.*c.record, 2);
    (m().*c.set)(99);  // not in the table: id 1
    EXPECT_EQ((m().*c.get)(), 1);
    EXPECT_EQ(events.args(c.event), (std::vector<std::pair<int, bool>>{{2, false}, {1, false}}));
    EXPECT_EQ(Prefs::GetInt(c.key, 0), 1);
  }
  EXPECT_EQ(Version(), 3 * 2) << "two changes of each";
}

TEST_F(WriteThroughWithTablesTest, LevelAndMedalSettersWriteEveryTimeWithoutEvents) {
  m().SetCurrentSingleLevel(4);
  EXPECT_EQ(Prefs::GetInt("LocalLevelIndex", 0), 4);
  // With the key removed, a second write of the same level becomes visible; otherwise the old 4
  // would satisfy the check.
  Prefs::DeleteKey("LocalLevelIndex");
  m().SetCurrentSingleLevel(4);
  EXPECT_EQ(Prefs::GetInt("LocalLevelIndex", 0), 4) << "no change test";
  m().SetCurrentSingleLevel(75);
  EXPECT_EQ(m().CurrentSingleLevel(), 60) << "capped at the number of levels";
  EXPECT_EQ(m().cloudSaveDataClass.SingleLevelNum, 60);
  m().SetSingleLevelStarState("1_2");
  EXPECT_EQ(Prefs::GetString("SingleLevelStarState", ""), "1_2");
  EXPECT_EQ(m().cloudSaveDataClass.SingleLevelStarString, "1_2");
  EXPECT_EQ(events.count(EventStringEnum::OnAssetNumChanged) + events.count(EventStringEnum::OnPropNumBeChanged), 0);
  EXPECT_EQ(Version(), 3) << "level 4, level 60 and the medals; writing 4 again is no change";
}

// The settings are filled directly, past the setters, so the version stays 0 unless the reading
// itself raises it.
TEST_F(WriteThroughWithTablesTest, ReadingTheSaveIntoTheModelIsNoChange) {
  Prefs::SetInt("CurrentCoinNum", 900);
  Prefs::SetInt("CurrentNoWindPropNum", 5);
  Prefs::SetInt("NetworkPlayNum", 3);
  Prefs::SetString("SingleLevelStarState", "1_2_3");
  Prefs::SetString("OwnWeaponIdList", "1,2");
  Prefs::SetInt("IsBuyGiftBox", 1);
  m().ReadDataFromLocalOrCloud(false);
  EXPECT_EQ(m().CurrentCoinNum(), 900);
  // No level was stored; the three medals in "1_2_3" go with level 4, the one after them.
  EXPECT_EQ(m().CurrentSingleLevel(), 4);
  EXPECT_EQ(Version(), 0);
  // Starts from a copy of the current record, so that just the two fields changed below differ
  // from what was read locally.
  CloudSavedData cloud = m().cloudSaveDataClass;
  cloud.CoinNum = 50;
  cloud.SingleLevelStarString = "1_1";
  m().SetCloudSaveData(cloud);
  m().ReadDataFromLocalOrCloud(true);
  EXPECT_EQ(m().CurrentCoinNum(), 50);
  EXPECT_EQ(Version(), 0);
}

// Levels count from 1. A refused medal leaves the list and its string empty and logs an error
// naming the level; level 1 is then accepted as the first entry.
TEST_F(WriteThroughWithTablesTest, AMedalForALevelBelowOneIsRefused) {
  for (int level : {0, -3}) {
    SCOPED_TRACE(level);
    m().UpdateSingleLevelStarState(level, SingleLevelRecordType::Gold);  // the medal list is empty
    EXPECT_TRUE(m().SingleLevelStarTypeList.empty());
    EXPECT_EQ(m().SingleLevelStarState(), "");
    EXPECT_TRUE(engine::Log::CapturedContains("there is no level " + std::to_string(level), engine::LogLevel::Error));
  }
  m().UpdateSingleLevelStarState(1, SingleLevelRecordType::Gold);
  EXPECT_EQ(m().SingleLevelStarState(), "1");
}

TEST_F(WriteThroughWithTablesTest, OwnedItemsRaiseTheVersionOnlyWhenTheListGrows) {
  // Gives the list its starting id 1, which is why adding 3 yields "1,3". This read does not raise
  // the version.
  m().ReadOwnedPackageIDList();
  m().AddOwnedWeaponId(3);
  EXPECT_EQ(m().ownedWeaponIDList, (std::vector<int>{1, 3}));
  EXPECT_EQ(Prefs::GetString("OwnWeaponIdList", ""), "1,3");
  EXPECT_EQ(m().cloudSaveDataClass.OwnWeaponIdList, "1,3");
  EXPECT_TRUE(m().packageType2InfoDic[PackageItemType::Weapon].at(3)->isOwned);
  EXPECT_EQ(Version(), 1);
  m().AddOwnedWeaponId(3);
  EXPECT_EQ(Version(), 1) << "already owned: nothing changes";
  m().AddOwnedBulletId(2);
  EXPECT_EQ(Prefs::GetString("OwnBulletIdList", ""), "1,2");
  EXPECT_EQ(m().cloudSaveDataClass.OwnBulletIdList, "1,2");
  EXPECT_EQ(Version(), 2);
}

// The assertion on the manager stops the test if one exists, since the version would then not be
// shown to work without it.
TEST_F(WriteThroughTest, TheVersionIsKeptEvenBeforeTheSyncComponentExists) {
  ASSERT_EQ(GamePlayDataManager::Instance(), nullptr);
  m().AddCoinNum(10, 0);
  EXPECT_EQ(Version(), 1);
}

}  // namespace
