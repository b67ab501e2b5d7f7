// Rows the shipped file does not hold: the per-table rules, and data faults that must stop
// start-up with an error rather than half-filled content.
#include <gtest/gtest.h>

#include <map>

#include "data/GamePlayData.h"
#include "tests/data/DataFixture.h"

namespace {

// One small database, every table with one ordinary row; a case replaces what it needs.
std::map<std::string, std::string> BaseTables() {
  // Each entry holds a table's schema and rows together, so a case that replaces an entry changes
  // both, and an empty string leaves the table out. Table and column names, odd spellings and the
  // space before English in Prompt included, are what the loader asks for and must stay as they
  // are. Some rows are there to be dropped or merged: the shop row of type 5, the third wheel row,
  // the second DE row and the second country named Brazil.
  return {
      {"LocalLevelInfo",
       "CREATE TABLE LocalLevelInfo (levelIndex INTEGER, TargetScore TEXT, totalBulletNum INTEGER, targetDistance TEXT,"
       " sceneName TEXT, targetRunPrefabName TEXT, WindPower TEXT, LevelReward TEXT);"
       "INSERT INTO LocalLevelInfo VALUES (1, '[30,40,50]', 5, '[30,40]', 'Scene1', 'stand01_circle', '0.2,0.6', '2');"},
      {"PakkageWeapon",
       "CREATE TABLE PakkageWeapon (id INTEGER, UnlockLevel INTEGER, ItemName TEXT, CostAssetType INTEGER, Price INTEGER,"
       " probability INTEGER, AddAttribute TEXT, AddAttributeNum TEXT, PackageItemType INTEGER);"
       "INSERT INTO PakkageWeapon VALUES (1, 1, 'Rifle', 1, 0, 5, '[1,4]', '[10,20]', 1);"},
      {"PackageBullet",
       "CREATE TABLE PackageBullet (id INTEGER, UnlockLevel INTEGER, ItemName TEXT, CostAssetType INTEGER, Price INTEGER,"
       " probability INTEGER, AddAttribute TEXT, AddAttributeNum TEXT);"
       "INSERT INTO PackageBullet VALUES (1, 1, 'Lead', 1, 0, 5, '[1,2]', '[0,0]');"},
      {"PackageSniperScope",
       "CREATE TABLE PackageSniperScope (id INTEGER, UnlockLevel INTEGER, ItemName TEXT, CostAssetType INTEGER, Price INTEGER,"
       " probability INTEGER, AddAttribute TEXT, AddAttributeNum TEXT);"
       "INSERT INTO PackageSniperScope VALUES (1, 1, 'Scope', 1, 0, 5, '[3]', '[10]');"},
      {"ShopData",
       "CREATE TABLE ShopData (id INTEGER, \"Cost type\" INTEGER, \"Cost price\" REAL, SoldNum INTEGER, AwardNum INTEGER,"
       " BeSoldType INTEGER, SpriteName TEXT, ProuductId TEXT);"
       "INSERT INTO ShopData VALUES (1, 3, 0.99, 1000, 10, 1, 'Coin1', 'coin_pack_1');"
       "INSERT INTO ShopData VALUES (2, 2, 5.0, 1, 0, 5, 'Odd', '');"},
      {"CompluterPlayer", "CREATE TABLE CompluterPlayer (name TEXT, countryCode TEXT); INSERT INTO CompluterPlayer VALUES ('Ana', 'BR');"},
      {"ClassiMcatch",
       "CREATE TABLE ClassiMcatch (senceName TEXT, targetDistance TEXT, targetName TEXT, WindPower REAL, tickets INTEGER,"
       " AIcount INTEGER, AIRoundNumProbability TEXT);"
       "INSERT INTO ClassiMcatch VALUES ('Scene1', '[70]', 'move01_figure', 0.9, 500, 30, '1,2,3');"
       "INSERT INTO ClassiMcatch VALUES ('Scene5', '[80]', 'move01_figure', 1.2, 1000, 40, '4');"
       "INSERT INTO ClassiMcatch VALUES ('Scene3', '[90]', 'stand01_figure', 1.5, 2500, 50, '5,6');"},
      {"LuckDrawInfo",
       "CREATE TABLE LuckDrawInfo (quantity INTEGER, probability REAL, prize INTEGER, sort INTEGER);"
       "INSERT INTO LuckDrawInfo VALUES (100, 0.35, 1, 1); INSERT INTO LuckDrawInfo VALUES (2, 2.5, 2, 2);"
       "INSERT INTO LuckDrawInfo VALUES (1, 1.0, 3, 7);"},
      {"Prompt", "CREATE TABLE Prompt (ID INTEGER, Chinese TEXT, \" English\" TEXT); INSERT INTO Prompt VALUES (1, '提示', 'Tip');"},
      {"CountryCode",
       "CREATE TABLE CountryCode (CountryCode TEXT, Country TEXT, PhoneNumber INTEGER, Time REAL, \"Leaderboard display\" INTEGER);"
       "INSERT INTO CountryCode VALUES ('DE', 'Germany', 49, 1.0, 0);"
       "INSERT INTO CountryCode VALUES ('DE', 'Germany again', 49, 1.0, 1);"
       "INSERT INTO CountryCode VALUES ('BR', 'Brazil', 55, -3.0, 1);"
       "INSERT INTO CountryCode VALUES ('PT', 'Brazil', 351, 0.0, 1);"},
      {"StrTranslate",
       "CREATE TABLE StrTranslate (ID INTEGER, Chinese TEXT, English TEXT, Arabic TEXT);"
       "INSERT INTO StrTranslate VALUES (3, '提示', 'Notice', 'تنبيه');"},
  };
}

// Joins the scripts in name order. The tables do not refer to each other, so the order has no
// effect, and an empty text adds nothing.
std::string Sql(const std::map<std::string, std::string>& tables) {
  std::string sql;
  for (auto& [name, text] : tables) sql += text;
  return sql;
}

class TableRulesTest : public DataFixture {
 protected:
  // This is one shared instance, so what a load leaves in it stays until something resets it.
  GamePlayData& model() { return GamePlayData::Instance(); }
};

// Loads the ordinary tables once and checks each against its own reading rules. The database must
// be open before InitConfigData runs, as that call reads from it.
TEST_F(TableRulesTest, RowsFollowTheirTablesRules) {
  OpenDatabaseFromSql(Sql(BaseTables()));
  nextStep = 1;
  model().InitConfigData();
  auto& m = model();

  const LocalGameLevelInfo& level = m.level2LevelInfo.at(1);
  EXPECT_EQ(level.eachStarTargetScore, (std::array<int, 3>{30, 40, 50}));
  // The total is the third star's score, 50, not the sum of the three, which would be 120.
  EXPECT_EQ(level.targetTotalScore, 50);
  EXPECT_EQ(level.targetDistance, (std::vector<int>{30, 40}));
  EXPECT_EQ(level.windPower, (std::vector<float>{0.2f, 0.6f}));
  // The spawn index is read from the LevelReward column, whose value here is '2'.
  EXPECT_EQ(level.playerSpawn, 2);

  auto weapon = m.packageType2InfoDic[PackageItemType::Weapon].at(1);
  // Codes 1 and 4 become Force and WinRewardAdd. The two lists run in parallel, so Force goes with
  // 10 and WinRewardAdd with 20.
  EXPECT_EQ(weapon->_addAttributeList, (std::vector<AddAttribute>{AddAttribute::Force, AddAttribute::WinRewardAdd}));
  EXPECT_EQ(weapon->_addAttributeNumList, (std::vector<int>{10, 20}));

  // The size is checked before the subscripts below, since subscripting a map adds a missing key.
  // The row of type 5 must not add a fifth kind.
  EXPECT_EQ(m.shopBeSoldType2ShopItemInfoDic.size(), 4u) << "all four kinds, some empty";
  EXPECT_EQ(m.shopBeSoldType2ShopItemInfoDic[ShopBeSoldType::Coin].size(), 1u);
  for (int kind = 2; kind <= 4; ++kind) EXPECT_TRUE(m.shopBeSoldType2ShopItemInfoDic[ShopBeSoldType(kind)].empty());
  EXPECT_FLOAT_EQ(m.shopBeSoldType2ShopItemInfoDic[ShopBeSoldType::Coin][0]->price, 0.99f);
  EXPECT_FLOAT_EQ(m.shopBeSoldType2ShopItemInfoDic[ShopBeSoldType::Coin][0]->awardNum, 10.f);

  ASSERT_EQ(m.classicLevelInfoList.size(), 3u);
  // The index is not a column of the table; it is the row's position counted from 1, so the order
  // of the rows matters.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(m.classicLevelInfoList[std::size_t(i)].index, i + 1);
  EXPECT_EQ(m.classicLevelInfoList[0].AIRoundNumProbability, (std::vector<int>{1, 2, 3}));
  // The distance is stored as a bracketed list, '[80]', but kept as a single number.
  EXPECT_EQ(m.classicLevelInfoList[1].distance, 80);

  ASSERT_EQ(m._luckDrawDailyInfoList.size(), 1u);
  ASSERT_EQ(m._luckDrawLowerSpentInfoList.size(), 1u) << "a wheel other than 1 and 2 is dropped";
  // A weight is the probability times ten with the fraction cut off: 0.35 gives 3.5 and so 3,
  // where rounding would give 4, and 2.5 gives 25.
  EXPECT_EQ(m._luckDrawDailyInfoList[0].weight, 3);
  EXPECT_EQ(m._luckDrawLowerSpentInfoList[0].weight, 25);

  // Four rows but three codes, as DE comes twice.
  EXPECT_EQ(m.countryCodeDic.size(), 3u);
  EXPECT_EQ(m.countryCodeDic.at("DE").countryName, "Germany") << "the first row of a code wins";
  // The second DE row has the leaderboard set, so a true here would mean that it had replaced the
  // first.
  EXPECT_FALSE(m.countryCodeDic.at("DE").isHasCountryLeaderboard);
  // BR and PT both carry the name Brazil and both have a leaderboard, yet the name is listed once.
  // Germany is absent because its first row has the leaderboard off.
  EXPECT_EQ(m.ownedCountryLeaderboardCountryList, (std::vector<std::string>{"Brazil"})) << "no repeats";
  EXPECT_FLOAT_EQ(m.countryCodeDic.at("BR").timeDifference, -3.f);

  // Tips are found by position, so the row with ID 1 sits at 0, while the translations below are
  // found by their ID, 3.
  EXPECT_EQ(m.littleTipsList.at(0).englishTips, "Tip");
  EXPECT_EQ(m.StringTranslateDic.at(3).strings.at(GameLanguage::Arabic), "تنبيه");
  EXPECT_EQ(m.computerInfoList.at(0).country, "BR");
}

// The list reader takes off the first and last character without checking what they are, so
// '(18,24,30,99)' reads as 18,24,30,99 and 'x30y' as 30. A list written without any brackets would
// lose real digits.
TEST_F(TableRulesTest, BracketsAreDroppedUnreadAndEmptyTablesAreNoFault) {
  auto tables = BaseTables();
  tables["LocalLevelInfo"] =
      "CREATE TABLE LocalLevelInfo (levelIndex INTEGER, TargetScore TEXT, totalBulletNum INTEGER, targetDistance TEXT,"
      " sceneName TEXT, targetRunPrefabName TEXT, WindPower TEXT, LevelReward TEXT);"
      "INSERT INTO LocalLevelInfo VALUES (1, '(18,24,30,99)', 5, 'x30y', 'Scene1', 't', '0,0', '0');";
  // The table exists but has no rows, which is allowed; a table that is absent is an error, as the
  // fault cases show.
  tables["CompluterPlayer"] = "CREATE TABLE CompluterPlayer (name TEXT, countryCode TEXT);";
  OpenDatabaseFromSql(Sql(tables));
  nextStep = 1;
  model().InitConfigData();
  const LocalGameLevelInfo& level = model().level2LevelInfo.at(1);
  EXPECT_EQ(level.eachStarTargetScore, (std::array<int, 3>{18, 24, 30})) << "further numbers are ignored";
  EXPECT_EQ(level.targetDistance, (std::vector<int>{30}));
  EXPECT_TRUE(model().computerInfoList.empty());
  // With no row to pick from, a fixed player is returned instead of a failure.
  ComputerPlayerInfo fallback = model().GetComputerInfo();
  EXPECT_EQ(fallback.playerName, "Q_X_Y");
  EXPECT_EQ(fallback.country, "CN");
}

// The table is the key of the entry in BaseTables to replace, and the replacement is its whole new
// script, schema included.
struct FaultCase {
  const char* label;
  const char* table;
  const char* replacement;
};

TEST_F(TableRulesTest, DataFaultsStopTheReadWithAnError) {
  // Each case spoils one table and leaves the others ordinary, so the error can only come from
  // that one. Column types are strict: an integer 7 is refused where text is read, and a whole 2
  // where a real is read. The list '[1, 2]' fails for its space, as '[1,2]' loads in the base
  // tables. Repeated levels, item ids and text ids are errors, unlike a repeated country code,
  // where the first row is kept.
  const FaultCase cases[] = {
      {"missing table", "Prompt", ""},
      {"missing column", "Prompt", "CREATE TABLE Prompt (ID INTEGER, Chinese TEXT, English TEXT); INSERT INTO Prompt VALUES (1, 'a', 'b');"},
      {"text where an integer belongs", "CompluterPlayer", "CREATE TABLE CompluterPlayer (name INTEGER, countryCode TEXT); INSERT INTO CompluterPlayer VALUES (7, 'BR');"},
      {"probability beyond any weight", "LuckDrawInfo", "CREATE TABLE LuckDrawInfo (quantity INTEGER, probability REAL, prize INTEGER, sort INTEGER); INSERT INTO LuckDrawInfo VALUES (1, 2.1e101, 1, 1);"},
      {"integer where a real belongs", "LuckDrawInfo", "CREATE TABLE LuckDrawInfo (quantity INTEGER, probability INTEGER, prize INTEGER, sort INTEGER); INSERT INTO LuckDrawInfo VALUES (1, 2, 1, 1);"},
      {"null value", "StrTranslate", "CREATE TABLE StrTranslate (ID INTEGER, Chinese TEXT, English TEXT, Arabic TEXT); INSERT INTO StrTranslate VALUES (3, NULL, 'a', 'b');"},
      {"list that does not parse", "PackageBullet", "CREATE TABLE PackageBullet (id INTEGER, UnlockLevel INTEGER, ItemName TEXT, CostAssetType INTEGER, Price INTEGER, probability INTEGER, AddAttribute TEXT, AddAttributeNum TEXT); INSERT INTO PackageBullet VALUES (1, 1, 'a', 1, 0, 5, '[1, 2]', '[0,0]');"},
      {"empty bracketed list", "ClassiMcatch", "CREATE TABLE ClassiMcatch (senceName TEXT, targetDistance TEXT, targetName TEXT, WindPower REAL, tickets INTEGER, AIcount INTEGER, AIRoundNumProbability TEXT); INSERT INTO ClassiMcatch VALUES ('S', '[]', 't', 0.9, 500, 30, '1');"},
      {"two target scores", "LocalLevelInfo", "CREATE TABLE LocalLevelInfo (levelIndex INTEGER, TargetScore TEXT, totalBulletNum INTEGER, targetDistance TEXT, sceneName TEXT, targetRunPrefabName TEXT, WindPower TEXT, LevelReward TEXT); INSERT INTO LocalLevelInfo VALUES (1, '[30,40]', 5, '[30]', 'S', 't', '0,0', '0');"},
      {"repeated level", "LocalLevelInfo", "CREATE TABLE LocalLevelInfo (levelIndex INTEGER, TargetScore TEXT, totalBulletNum INTEGER, targetDistance TEXT, sceneName TEXT, targetRunPrefabName TEXT, WindPower TEXT, LevelReward TEXT); INSERT INTO LocalLevelInfo VALUES (1, '[1,2,3]', 5, '[30]', 'S', 't', '0,0', '0'); INSERT INTO LocalLevelInfo VALUES (1, '[1,2,3]', 5, '[30]', 'S', 't', '0,0', '0');"},
      {"repeated item id", "PakkageWeapon", "CREATE TABLE PakkageWeapon (id INTEGER, UnlockLevel INTEGER, ItemName TEXT, CostAssetType INTEGER, Price INTEGER, probability INTEGER, AddAttribute TEXT, AddAttributeNum TEXT, PackageItemType INTEGER); INSERT INTO PakkageWeapon VALUES (1, 1, 'a', 1, 0, 5, '[1]', '[1]', 1); INSERT INTO PakkageWeapon VALUES (1, 1, 'b', 1, 0, 5, '[1]', '[1]', 1);"},
      {"repeated text id", "StrTranslate", "CREATE TABLE StrTranslate (ID INTEGER, Chinese TEXT, English TEXT, Arabic TEXT); INSERT INTO StrTranslate VALUES (3, 'a', 'b', 'c'); INSERT INTO StrTranslate VALUES (3, 'a', 'b', 'c');"},
      {"spawn index that is not a number", "LocalLevelInfo", "CREATE TABLE LocalLevelInfo (levelIndex INTEGER, TargetScore TEXT, totalBulletNum INTEGER, targetDistance TEXT, sceneName TEXT, targetRunPrefabName TEXT, WindPower TEXT, LevelReward TEXT); INSERT INTO LocalLevelInfo VALUES (1, '[1,2,3]', 5, '[30]', 'S', 't', '0,0', 'two');"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    auto tables = BaseTables();
    tables[c.table] = c.replacement;
    // A fatal failure inside the helper only leaves the helper, so it is caught here to keep the
    // case from running on a database that did not open.
    ASSERT_NO_FATAL_FAILURE(OpenDatabaseFromSql(Sql(tables)));
    // The model outlives each case, and the flag may still be true from an earlier load. Clearing
    // it makes the check after the throw speak for this case alone.
    GamePlayData::Instance().isLoadData = false;
    nextStep = 1;
    // Emptied for the same reason: a step recorded by an earlier case would look like the loader
    // going on.
    steps.clear();
    EXPECT_THROW(GamePlayData::Instance().InitConfigData(), std::runtime_error);
    // A load that failed must not be marked as done, or half-filled tables would pass for complete
    // ones.
    EXPECT_FALSE(GamePlayData::Instance().isLoadData);
    EXPECT_TRUE(steps.empty()) << "the loader does not go on";
  }
}

}  // namespace
