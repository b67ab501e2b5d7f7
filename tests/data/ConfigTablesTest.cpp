// The shipped configuration database read through the table loaders: every table with its
// counts, list formats, column names with blanks, the lucky-draw weights, the avatar table.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <set>

#include "data/GamePlayData.h"
#include "tests/data/DataFixture.h"

namespace {

// Direct reads of the built file, to compare the loaders with.
class ShippedDb {
 public:
  ShippedDb() { sqlite3_open_v2(DbManager::TargetPath().c_str(), &db_, SQLITE_OPEN_READONLY, nullptr); }
  ~ShippedDb() { sqlite3_close(db_); }
  // Gives -1 when the statement does not compile or yields no row. No container size equals that,
  // so a broken query fails its comparison instead of passing for an empty table.
  long long Count(const std::string& sql) {
    sqlite3_stmt* s = nullptr;
    long long n = -1;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
      n = sqlite3_column_int64(s, 0);
    sqlite3_finalize(s);
    return n;
  }
  // Every value comes back as text, so callers can compare the stored spelling directly or parse
  // it. A statement that does not compile gives no rows.
  std::vector<std::vector<std::string>> Rows(const std::string& sql) {
    std::vector<std::vector<std::string>> rows;
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &s, nullptr) != SQLITE_OK) return rows;
    while (sqlite3_step(s) == SQLITE_ROW) {
      std::vector<std::string> row;
      for (int i = 0; i < sqlite3_column_count(s); ++i) {
        auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, i));
        // SQL NULL arrives as a null pointer, from which std::string must not be built, so it
        // becomes an empty string. The copy is needed because the next step invalidates the text.
        row.push_back(t ? t : "");
      }
      rows.push_back(row);
    }
    sqlite3_finalize(s);
    return rows;
  }
  std::vector<double> Reals(const std::string& sql) {
    std::vector<double> values;
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &s, nullptr) != SQLITE_OK) return values;
    while (sqlite3_step(s) == SQLITE_ROW) values.push_back(sqlite3_column_double(s, 0));
    sqlite3_finalize(s);
    return values;
  }

 private:
  sqlite3* db_ = nullptr;
};

class ConfigTablesTest : public DataFixture {
 protected:
  // The base SetUp must come first: it creates the harness whose frames LoadShippedTables steps. A
  // fatal assertion during loading makes the framework skip the test body.
  void SetUp() override {
    DataFixture::SetUp();
    LoadShippedTables();
  }
  GamePlayData& model() { return GamePlayData::Instance(); }
};

TEST_F(ConfigTablesTest, EveryTableIsReadWithItsCount) {
  ShippedDb db;
  auto& m = model();
  EXPECT_EQ(m.level2LevelInfo.size(), 60u);
  EXPECT_EQ((long long)m.level2LevelInfo.size(), db.Count("SELECT count(*) FROM LocalLevelInfo"));
  EXPECT_EQ((long long)m.packType2PackaItemInfo[PackageItemType::Weapon].size(), db.Count("SELECT count(*) FROM PakkageWeapon"));
  EXPECT_EQ((long long)m.packType2PackaItemInfo[PackageItemType::Bullet].size(), db.Count("SELECT count(*) FROM PackageBullet"));
  EXPECT_EQ((long long)m.packType2PackaItemInfo[PackageItemType::SniperScope].size(),
            db.Count("SELECT count(*) FROM PackageSniperScope"));
  for (auto kind : {PackageItemType::Weapon, PackageItemType::Bullet, PackageItemType::SniperScope}) {
    // A duplicate itemId would collapse in the map but stay in the list, so equal sizes also prove
    // that ids are unique within a kind.
    EXPECT_EQ(m.packageType2InfoDic[kind].size(), m.packType2PackaItemInfo[kind].size());
    for (auto& item : m.packType2PackaItemInfo[kind])
      EXPECT_EQ(m.packageType2InfoDic[kind].at(item->itemId), item) << "the list and the map share records";
  }
  long long shop = 0;
  for (int kind = 1; kind <= 4; ++kind) {
    // Checked before the lookup because operator[] would insert an empty list for a missing kind.
    ASSERT_TRUE(m.shopBeSoldType2ShopItemInfoDic.count(ShopBeSoldType(kind)));
    auto& list = m.shopBeSoldType2ShopItemInfoDic[ShopBeSoldType(kind)];
    EXPECT_EQ((long long)list.size(), db.Count("SELECT count(*) FROM ShopData WHERE BeSoldType = " + std::to_string(kind)));
    shop += (long long)list.size();
  }
  // The sum over kinds 1 to 4 must match the whole table, so a row with any other BeSoldType is
  // caught here.
  EXPECT_EQ(shop, db.Count("SELECT count(*) FROM ShopData"));
  EXPECT_EQ((long long)m.computerInfoList.size(), db.Count("SELECT count(*) FROM CompluterPlayer"));
  EXPECT_EQ((long long)m.classicLevelInfoList.size(), db.Count("SELECT count(*) FROM ClassiMcatch"));
  EXPECT_EQ((long long)m._luckDrawDailyInfoList.size(), db.Count("SELECT count(*) FROM LuckDrawInfo WHERE sort = 1"));
  EXPECT_EQ((long long)m._luckDrawLowerSpentInfoList.size(), db.Count("SELECT count(*) FROM LuckDrawInfo WHERE sort = 2"));
  EXPECT_EQ((long long)m.littleTipsList.size(), db.Count("SELECT count(*) FROM Prompt"));
  EXPECT_EQ((long long)m.countryCodeDic.size(), db.Count("SELECT count(DISTINCT CountryCode) FROM CountryCode"));
  EXPECT_EQ((long long)m.ownedCountryLeaderboardCountryList.size(),
            db.Count("SELECT count(DISTINCT Country) FROM CountryCode WHERE \"Leaderboard display\" = 1"));
  EXPECT_EQ((long long)m.StringTranslateDic.size(), db.Count("SELECT count(*) FROM StrTranslate"));
  EXPECT_EQ(m.googleImgToUrlDict.size(), 30u);
  EXPECT_FALSE(m.computerInfoList.empty());
  EXPECT_FALSE(m.littleTipsList.empty());
  // The fixture's callback records step 0 and then calls InitConfigData, whose own advance records
  // 1. An extra advance would append a third number.
  EXPECT_EQ(steps, (std::vector<int>{0, 1})) << "the copy advanced the loader once, the table read once";
}

TEST_F(ConfigTablesTest, LevelListsFollowTheirFormats) {
  ShippedDb db;
  for (auto& row : db.Rows("SELECT levelIndex, TargetScore, targetDistance, WindPower, LevelReward FROM LocalLevelInfo")) {
    const LocalGameLevelInfo& level = model().level2LevelInfo.at(std::stoi(row[0]));
    // The list is rebuilt in the column's own spelling and compared as text: scores 10, 20 and 30
    // give "[10,20,30]". A blank or a fourth score in the table would fail.
    std::string scores = "[" + std::to_string(level.eachStarTargetScore[0]) + "," +
                         std::to_string(level.eachStarTargetScore[1]) + "," + std::to_string(level.eachStarTargetScore[2]) + "]";
    EXPECT_EQ(scores, row[1]) << "bracketed list";
    EXPECT_EQ(level.targetTotalScore, level.eachStarTargetScore[2]);
    std::string distances = "[";
    for (std::size_t i = 0; i < level.targetDistance.size(); ++i) distances += (i ? "," : "") + std::to_string(level.targetDistance[i]);
    EXPECT_EQ(distances + "]", row[2]);
    ASSERT_EQ(level.windPower.size(), 2u) << "plain list " << row[3];
    auto comma = row[3].find(',');
    EXPECT_FLOAT_EQ(level.windPower[0], std::stof(row[3].substr(0, comma)));
    EXPECT_FLOAT_EQ(level.windPower[1], std::stof(row[3].substr(comma + 1)));
    // The LevelReward column ends up in playerSpawn, in spite of the two names.
    EXPECT_EQ(level.playerSpawn, std::stoi(row[4]));
    EXPECT_FALSE(level.sceneName.empty());
    EXPECT_FALSE(level.targetRunPrefabName.empty());
  }
  int index = 1;
  for (auto& card : model().classicLevelInfoList) {
    EXPECT_EQ(card.index, index++);
    EXPECT_GT(card.distance, 0);
    EXPECT_FALSE(card.AIRoundNumProbability.empty()) << "plain list of weights";
    EXPECT_FLOAT_EQ(card.finalWindPower, 0.f) << "not filled by the loader";
  }
}

TEST_F(ConfigTablesTest, ItemsCarryTheirDerivedNamesAndBonuses) {
  auto& m = model();
  // Names are a fixed prefix plus itemId, so item 3 yields WeaponIcon3 and Weapon3. A missing id
  // makes at() throw, which fails the test.
  auto weapon3 = m.packageType2InfoDic[PackageItemType::Weapon].at(3);
  EXPECT_EQ(weapon3->spriteName, "WeaponIcon3");
  EXPECT_EQ(weapon3->itemModelName, "Weapon3");
  EXPECT_EQ(weapon3->packageType, PackageItemType::Weapon);
  EXPECT_TRUE(m.packageType2InfoDic[PackageItemType::SniperScope].count(weapon3->ScopeId));
  auto scope2 = m.packageType2InfoDic[PackageItemType::SniperScope].at(2);
  EXPECT_EQ(scope2->spriteName, "SniperScopeIcon2");
  EXPECT_EQ(scope2->itemModelName, "Scope2");
  EXPECT_EQ(scope2->ScopeId, 0) << "only weapons have the scope column";
  for (auto& bullet : m.packType2PackaItemInfo[PackageItemType::Bullet]) {
    EXPECT_EQ(bullet->spriteName, "BulletIcon" + std::to_string(bullet->itemId));
    EXPECT_EQ(bullet->_addAttributeList, (std::vector<AddAttribute>{AddAttribute::Force, AddAttribute::WindResistance}));
    EXPECT_EQ(bullet->_addAttributeNumList.size(), 2u);
  }
}

TEST_F(ConfigTablesTest, ColumnNamesWithBlanksAreHonoured) {
  ShippedDb db;
  // The leading blank belongs to the column name. By default SQLite takes a double-quoted name
  // that matches no column as a string literal, so a misspelling would return that text instead of
  // an error.
  auto tips = db.Rows("SELECT ID, \" English\", Chinese FROM Prompt");
  ASSERT_EQ(tips.size(), model().littleTipsList.size());
  for (std::size_t i = 0; i < tips.size(); ++i) {
    EXPECT_EQ(model().littleTipsList[i].englishTips, tips[i][1]);
    EXPECT_EQ(model().littleTipsList[i].chineseTips, tips[i][2]);
    EXPECT_FALSE(model().littleTipsList[i].englishTips.empty());
  }
  auto shop = db.Rows("SELECT BeSoldType, \"Cost type\", \"Cost price\", ProuductId FROM ShopData");
  // Counts the rows met so far per kind, to find each row's place in its own list. Kinds 1, 2, 1
  // look up index 0 of kind 1, index 0 of kind 2, then index 1 of kind 1, so the loader must keep
  // table order.
  std::map<int, std::size_t> seen;
  for (auto& row : shop) {
    auto kind = ShopBeSoldType(std::stoi(row[0]));
    const ShopItemInfo& offer = *model().shopBeSoldType2ShopItemInfoDic[kind][seen[int(kind)]++];
    EXPECT_EQ(int(offer.costAsset), std::stoi(row[1]));
    EXPECT_FLOAT_EQ(offer.price, std::stof(row[2]));
    EXPECT_EQ(offer.productId, row[3]);
    EXPECT_FALSE(offer.isAlreadyBuyThis) << "fresh install";
  }
  for (auto& row : db.Rows("SELECT CountryCode, Country, \"Leaderboard display\" FROM CountryCode")) {
    const CountryCodeInfo& c = model().countryCodeDic.at(row[0]);
    EXPECT_EQ(c.isHasCountryLeaderboard, row[2] == "1") << row[0];
  }
  auto& texts = model().StringTranslateDic;
  for (int id : {3, 23, 31, 55, 66}) {
    ASSERT_TRUE(texts.count(id)) << id;
    for (auto language : {GameLanguage::English, GameLanguage::Chinese, GameLanguage::Arabic})
      EXPECT_FALSE(texts.at(id).strings.at(language).empty()) << id;
  }
}

// A weight is the probability times ten with the fraction cut off: 0.25 gives 2.5 and so 2, while
// 0.05 gives 0. Truncation is sensitive to rounding: a product landing just under a whole number
// in one precision loses a full unit.
TEST_F(ConfigTablesTest, LuckDrawWeightIsTheSameInSingleAndDoublePrecisionForEveryShippedValue) {
  ShippedDb db;
  auto probabilities = db.Reals("SELECT probability FROM LuckDrawInfo");
  ASSERT_FALSE(probabilities.empty());
  std::vector<int> loaded;
  for (auto& slot : model()._luckDrawDailyInfoList) loaded.push_back(slot.weight);
  for (auto& slot : model()._luckDrawLowerSpentInfoList) loaded.push_back(slot.weight);
  // Row i here must be the same row as probabilities[i], so both queries have to return the table
  // in one order.
  auto sorts = db.Rows("SELECT sort FROM LuckDrawInfo");
  std::vector<int> expected;
  // Wheel 1 is collected before wheel 2 to match the order in which loaded was filled. Sorts 2, 1,
  // 2 with probabilities 0.5, 1.5, 2.5 give 15, 5, 25.
  for (int wheel : {1, 2})
    for (std::size_t i = 0; i < probabilities.size(); ++i)
      if (std::stoi(sorts[i][0]) == wheel) expected.push_back(int(std::trunc(probabilities[i] * 10.0)));
  EXPECT_EQ(loaded, expected);
  for (double p : probabilities) {
    // volatile forces each step to be stored as a float; otherwise the product could be held in
    // wider precision and hide a difference.
    volatile float single = float(p);
    volatile float singleTimesTen = single * 10.0f;
    EXPECT_EQ(int(std::trunc(singleTimesTen)), int(std::trunc(p * 10.0))) << p;
    EXPECT_EQ(GamePlayData::LuckDrawWeight(p), int(std::trunc(p * 10.0))) << p;
    EXPECT_GT(GamePlayData::LuckDrawWeight(p), 0) << "a slot of weight 0 is never drawn: " << p;
  }
}

TEST_F(ConfigTablesTest, TheAvatarTableHasThirtyAddresses) {
  auto& m = model();
  EXPECT_EQ(m.GetAvatarCount(), 30);
  EXPECT_EQ(m.GetDisplayHeadIconLength(), 30);
  // Indices start at 1 and the reverse lookup returns the lower of two equal entries, so going
  // from 8 to its address and back gives 4. An unknown address gives 0.
  EXPECT_EQ(m.GetAvatarIndex(m.GetAvatarUrl(8)), 4) << "entries 4 and 8 share an address";
  EXPECT_EQ(m.GetAvatarIndex(m.GetAvatarUrl(30)), 30);
  EXPECT_EQ(m.GetAvatarIndex("http://elsewhere/x"), 0);
  EXPECT_EQ(m.GetAvatarUrl(0), "");
  EXPECT_EQ(m.GetAvatarUrl(31), "");
  EXPECT_EQ(m.GetAvatarUrl(1).rfind("http://", 0), 0u);
  EXPECT_NE(m.GetAvatarUrl(1).find("/3NjXZV4b4ls0is6MQKk4Bokpofws1PhFCWQrlk_HJGR8SMg1T3JF1-Sro-BvE5Qz09QtpQ=s96-ns"),
            std::string::npos);
}

TEST_F(ConfigTablesTest, ASecondStepZeroReadsNothingAndStillAdvances) {
  // The erased level is a marker: a repeated read would restore it and bring the size back to 60.
  model().level2LevelInfo.erase(1);
  // At 1 the fixture's callback just records the step; at 0 it would call InitConfigData again
  // from inside the call below.
  nextStep = 1;  // the loader restarted after step 0, as a reconnect does
  steps.clear();
  model().InitConfigData();
  EXPECT_EQ(model().level2LevelInfo.size(), 59u) << "read once per run";
  EXPECT_EQ(steps, (std::vector<int>{1}));
}

}  // namespace
