// Rules the shipped configuration database has to keep so that the game reads it without a data
// fault and plays sensibly: table layout, list formats, counts, ordering, references between
// tables and every text id the game shows.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <memory>
#include <numeric>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "tests/content/Arrangements.h"
#include "tests/content/ContentDb.h"

namespace {

// Used both as the exact number of rows in LocalLevelInfo and as the highest UnlockLevel an item
// may have, so adding levels means changing it here.
constexpr int kLevelCount = 60;
// Every level scene carries at least this many spawn points; LevelReward indexes them.
constexpr int kMinSpawnPoints = 3;

// The type is the SQLite storage class expected of each stored value, not the declared type of the
// column. SQLite lets single cells differ from their column's declaration, which is why the values
// themselves are checked.
struct ColumnSpec {
  const char* name;
  int type;
};
struct TableSpec {
  const char* table;
  std::vector<ColumnSpec> columns;
};

// The expected layout of the whole database. Names have to match exactly, including the spaces in
// "Cost type" and the leading space in " English". Columns are compared as full sets, so one that
// is added to or dropped from a table must be changed here too.
const std::vector<TableSpec>& Tables() {
  static const std::vector<TableSpec> tables = {
      {"LocalLevelInfo",
       {{"levelIndex", SQLITE_INTEGER},
        {"TargetScore", SQLITE_TEXT},
        {"totalBulletNum", SQLITE_INTEGER},
        {"targetDistance", SQLITE_TEXT},
        {"sceneName", SQLITE_TEXT},
        {"targetRunPrefabName", SQLITE_TEXT},
        {"WindPower", SQLITE_TEXT},
        {"LevelReward", SQLITE_TEXT}}},
      {"PakkageWeapon",
       {{"id", SQLITE_INTEGER},
        {"UnlockLevel", SQLITE_INTEGER},
        {"ItemName", SQLITE_TEXT},
        {"CostAssetType", SQLITE_INTEGER},
        {"Price", SQLITE_INTEGER},
        {"probability", SQLITE_INTEGER},
        {"AddAttribute", SQLITE_TEXT},
        {"AddAttributeNum", SQLITE_TEXT},
        {"PackageItemType", SQLITE_INTEGER}}},
      {"PackageBullet",
       {{"id", SQLITE_INTEGER},
        {"UnlockLevel", SQLITE_INTEGER},
        {"ItemName", SQLITE_TEXT},
        {"CostAssetType", SQLITE_INTEGER},
        {"Price", SQLITE_INTEGER},
        {"probability", SQLITE_INTEGER},
        {"AddAttribute", SQLITE_TEXT},
        {"AddAttributeNum", SQLITE_TEXT}}},
      {"PackageSniperScope",
       {{"id", SQLITE_INTEGER},
        {"UnlockLevel", SQLITE_INTEGER},
        {"ItemName", SQLITE_TEXT},
        {"CostAssetType", SQLITE_INTEGER},
        {"Price", SQLITE_INTEGER},
        {"probability", SQLITE_INTEGER},
        {"AddAttribute", SQLITE_TEXT},
        {"AddAttributeNum", SQLITE_TEXT}}},
      {"ShopData",
       {{"id", SQLITE_INTEGER},
        {"Cost type", SQLITE_INTEGER},
        {"Cost price", SQLITE_FLOAT},
        {"SoldNum", SQLITE_INTEGER},
        {"AwardNum", SQLITE_INTEGER},
        {"BeSoldType", SQLITE_INTEGER},
        {"SpriteName", SQLITE_TEXT},
        {"ProuductId", SQLITE_TEXT}}},
      {"CompluterPlayer", {{"name", SQLITE_TEXT}, {"countryCode", SQLITE_TEXT}}},
      {"ClassiMcatch",
       {{"senceName", SQLITE_TEXT},
        {"targetDistance", SQLITE_TEXT},
        {"targetName", SQLITE_TEXT},
        {"WindPower", SQLITE_FLOAT},
        {"tickets", SQLITE_INTEGER},
        {"AIcount", SQLITE_INTEGER},
        {"AIRoundNumProbability", SQLITE_TEXT}}},
      {"LuckDrawInfo",
       {{"quantity", SQLITE_INTEGER},
        {"probability", SQLITE_FLOAT},
        {"prize", SQLITE_INTEGER},
        {"sort", SQLITE_INTEGER}}},
      {"Prompt", {{"ID", SQLITE_INTEGER}, {"Chinese", SQLITE_TEXT}, {" English", SQLITE_TEXT}}},
      {"CountryCode",
       {{"CountryCode", SQLITE_TEXT},
        {"Country", SQLITE_TEXT},
        {"PhoneNumber", SQLITE_INTEGER},
        {"Time", SQLITE_FLOAT},
        {"Leaderboard display", SQLITE_INTEGER}}},
      {"StrTranslate",
       {{"ID", SQLITE_INTEGER}, {"Chinese", SQLITE_TEXT}, {"English", SQLITE_TEXT}, {"Arabic", SQLITE_TEXT}}},
  };
  return tables;
}

// Every text id the game looks up, with the placeholders its texts must carry.
const std::map<int, std::set<std::string>>& RequiredTexts() {
  static const std::map<int, std::set<std::string>> texts = [] {
    std::map<int, std::set<std::string>> ids;
    // These ids get an empty set, which is a rule of its own: their texts must hold no placeholder
    // at all. A "{0}" in text 5 would fail just as a missing "{0}" in text 19 does.
    for (int id : {1,  2,  3,  4,  5,  7,  8,  9,  10, 11, 12, 18, 21, 22, 23, 24, 27, 28, 30,
                   32, 33, 35, 36, 38, 39, 40, 43, 44, 45, 46, 48, 49, 50, 51, 54, 55, 56, 57,
                   58, 59, 61, 62, 64, 65, 66, 67, 68, 69, 70, 71, 72, 73, 74, 75, 76,
                   200, 201, 202, 203, 204, 205, 206, 207, 208})
      ids[id] = {};
    ids[6] = {"{0}", "{1}"};  // amount, unit
    ids[19] = {"{0}"};        // level number
    ids[20] = {"{0}"};        // bullets
    ids[31] = {"{0}"};        // round number
    return ids;
  }();
  return texts;
}

// Needs two characters, so that a lone "[" does not count as both ends. "[]" passes here, so
// callers check the contents separately. It is also used the other way round, to make sure that
// the wind range has no brackets.
bool Bracketed(const std::string& text) {
  return text.size() >= 2 && text.front() == '[' && text.back() == ']';
}

// A text holds Han characters (U+4E00..U+9FFF) or Arabic letters (U+0600..U+06FF) when encoded as UTF-8.
bool HasHan(const std::string& text) {
  // Written as i + 2 < size because size - 2 would wrap round to a huge number for texts shorter
  // than two bytes. It also means that a lead byte counts only with two more bytes after it.
  for (std::size_t i = 0; i + 2 < text.size(); ++i) {
    const auto b = static_cast<unsigned char>(text[i]);
    // U+4E00 is encoded as E4 B8 80 and U+9FFF as E9 BF BF, so the lead byte lies between E4 and
    // E9. Continuation bytes run from 80 to BF and cannot be mistaken for one. Only the lead byte
    // is looked at, so U+4000 to U+4DFF, which also start with E4, match too.
    if (b >= 0xE4 && b <= 0xE9) return true;
  }
  return false;
}
bool HasArabic(const std::string& text) {
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    const auto b = static_cast<unsigned char>(text[i]);
    // U+0600 is encoded as D8 80 and U+06FF as DB BF, so these four lead bytes cover the block.
    // They start two-byte sequences, hence the shorter look-ahead than in HasHan.
    if (b == 0xD8 || b == 0xD9 || b == 0xDA || b == 0xDB) return true;
  }
  return false;
}

// Returns a set, so order and repeats do not count: "{1} of {0}, {0}" gives "{0}" and "{1}". A
// translation may therefore move its placeholders around. Braces holding anything but digits are
// ignored.
std::set<std::string> Placeholders(const std::string& text) {
  static const std::regex placeholder(R"(\{[0-9]+\})");
  std::set<std::string> found;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), placeholder); it != std::sregex_iterator();
       ++it)
    found.insert(it->str());
  return found;
}

// The tests only read, so one database is opened for the whole suite and shared. SetUp checks it
// before each test, and if it could not be opened the test body does not run.
class ContentDatabaseTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { db_ = std::make_unique<ContentDb>(ContentDb::BuiltPath()); }
  static void TearDownTestSuite() { db_.reset(); }
  void SetUp() override { ASSERT_EQ(db_->error(), "") << "the build makes it with the keldra_data target"; }

  // Returns a copy of the rows. A test that keeps pointers to rows must first store the result in
  // a variable that lives as long as the pointers do.
  static std::vector<ContentRow> Rows(const char* table) { return db_->Rows(table); }
  static std::set<std::string> CountryCodes() {
    std::set<std::string> codes;
    for (const auto& row : Rows("CountryCode")) codes.insert(row.at("CountryCode").text);
    return codes;
  }

  static std::unique_ptr<ContentDb> db_;
};

std::unique_ptr<ContentDb> ContentDatabaseTest::db_;

TEST_F(ContentDatabaseTest, EveryTableHasExactlyItsColumnsWithTheirStorageClass) {
  for (const auto& table : Tables()) {
    SCOPED_TRACE(table.table);
    std::set<std::string> expected;
    for (const auto& column : table.columns) expected.insert(column.name);
    const auto columns = db_->Columns(table.table);
    // Comparing sets catches both missing and additional columns but ignores their order, since
    // the tests read columns by name.
    EXPECT_EQ(std::set<std::string>(columns.begin(), columns.end()), expected);
    const auto rows = Rows(table.table);
    // Without this an empty table would pass, because the cell checks below would have nothing to
    // look at.
    EXPECT_FALSE(rows.empty());
    for (std::size_t r = 0; r < rows.size(); ++r)
      for (const auto& column : table.columns) {
        const auto cell = rows[r].find(column.name);
        ASSERT_NE(cell, rows[r].end()) << column.name;
        EXPECT_EQ(cell->second.type, column.type) << "row " << r + 1 << ", column \"" << column.name << "\"";
      }
  }
}

// Checks the order in which the rows come back as well as the numbers: row 0 must be level 1 and
// row 59 level 60. Gaps and repeats fail too.
TEST_F(ContentDatabaseTest, LevelsAreOneToSixtyInRowOrder) {
  const auto rows = Rows("LocalLevelInfo");
  ASSERT_EQ(rows.size(), static_cast<std::size_t>(kLevelCount));
  for (std::size_t i = 0; i < rows.size(); ++i)
    EXPECT_EQ(rows[i].at("levelIndex").integer, static_cast<long long>(i + 1));
}

// Within a level the three scores must rise strictly, while from level to level each medal may
// stay equal but not fall. After [10,20,30], the scores [10,25,40] pass, but [9,25,40] fail on
// bronze.
TEST_F(ContentDatabaseTest, MedalScoresRiseWithinAndAcrossLevels) {
  // Starting from zeros lets the first level go through the same comparison as the others.
  std::vector<long long> previous = {0, 0, 0};
  for (const auto& row : Rows("LocalLevelInfo")) {
    SCOPED_TRACE("level " + std::to_string(row.at("levelIndex").integer));
    const std::string& text = row.at("TargetScore").text;
    EXPECT_TRUE(Bracketed(text)) << text;
    const auto scores = ParseIntList(text, true);
    ASSERT_TRUE(scores) << text;
    ASSERT_EQ(scores->size(), 3u) << text;
    EXPECT_GT((*scores)[0], 0) << "bronze wins the level, so 0 would make every game a win";
    EXPECT_LT((*scores)[0], (*scores)[1]);
    EXPECT_LT((*scores)[1], (*scores)[2]);
    for (int medal = 0; medal < 3; ++medal) EXPECT_GE((*scores)[medal], previous[medal]) << "medal " << medal;
    // Replaced only after the comparison, so each level is measured against the one just before
    // it.
    previous = *scores;
  }
}

// The three list columns differ in form: distances are bracketed, the wind range is a plain pair,
// and LevelReward is a single number without brackets. The second argument of ParseIntList is true
// for the bracketed form and false for the plain one.
TEST_F(ContentDatabaseTest, LevelListsAndSpawnIndexesFollowTheirFormats) {
  for (const auto& row : Rows("LocalLevelInfo")) {
    SCOPED_TRACE("level " + std::to_string(row.at("levelIndex").integer));
    EXPECT_GT(row.at("totalBulletNum").integer, 0);

    const std::string& distance = row.at("targetDistance").text;
    EXPECT_TRUE(Bracketed(distance)) << distance;
    const auto distances = ParseIntList(distance, true);
    ASSERT_TRUE(distances) << distance;
    for (long long d : *distances) EXPECT_GT(d, 0) << distance;

    const std::string& wind = row.at("WindPower").text;
    EXPECT_FALSE(Bracketed(wind)) << "the wind range is a plain list: " << wind;
    const auto range = ParseDecimalList(wind);
    ASSERT_TRUE(range) << wind;
    ASSERT_EQ(range->size(), 2u) << "lowest,highest (\"0,0\" for no wind): " << wind;
    EXPECT_GE((*range)[0], 0.0) << wind;
    EXPECT_LE((*range)[0], (*range)[1]) << wind;

    const auto spawn = ParseIntList(row.at("LevelReward").text, false);
    ASSERT_TRUE(spawn && spawn->size() == 1) << row.at("LevelReward").text;
    EXPECT_GE(spawn->front(), 0);
    // Keeps the index below the number of spawn points that every scene has, so 0, 1 and 2 are
    // allowed whatever the scene.
    EXPECT_LT(spawn->front(), kMinSpawnPoints);

    EXPECT_FALSE(row.at("sceneName").text.empty());
  }
}

// Gold has two upper limits. With 10 bullets on balloon01 the shots could give 10 * 5 = 50, but
// its targets are worth only 40 together, so a gold score of 45 would fail.
TEST_F(ContentDatabaseTest, GoldIsReachableWithTheLevelsBulletsAndTargets) {
  for (const auto& row : Rows("LocalLevelInfo")) {
    SCOPED_TRACE("level " + std::to_string(row.at("levelIndex").integer));
    const std::string& name = row.at("targetRunPrefabName").text;
    const auto arrangement = content::Arrangements().find(name);
    ASSERT_NE(arrangement, content::Arrangements().end()) << "no known arrangement " << name;
    const auto scores = ParseIntList(row.at("TargetScore").text, true);
    const auto distances = ParseIntList(row.at("targetDistance").text, true);
    // All three scores must be there before index 2 is read for gold, and both lists must have
    // parsed before they are used.
    ASSERT_TRUE(scores && scores->size() >= 3 && distances);
    const long long gold = (*scores)[2];
    EXPECT_LE(gold, row.at("totalBulletNum").integer * arrangement->second.bestShot) << name;
    // A total of 0 stands for no limit, so comparing against it would fail every level with rings
    // or silhouettes.
    if (arrangement->second.total > 0) {
      EXPECT_LE(gold, arrangement->second.total) << name;
    }
    // An arrangement such as stand02_circle, with 3 stands, needs exactly three distances, while
    // most others need one.
    EXPECT_EQ(distances->size(), static_cast<std::size_t>(arrangement->second.stands))
        << name << " stands its targets at " << arrangement->second.stands << " distance(s)";
  }
}

// The three item tables share these columns and rules. Ids must equal the row position plus one,
// so inserting a row in the middle means renumbering the ones after it.
TEST_F(ContentDatabaseTest, ItemIdsRunFromOneInRowOrderWithSaneCosts) {
  for (const char* table : {"PakkageWeapon", "PackageBullet", "PackageSniperScope"}) {
    SCOPED_TRACE(table);
    const auto rows = Rows(table);
    ASSERT_FALSE(rows.empty());
    long long weights = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const auto& row = rows[i];
      EXPECT_EQ(row.at("id").integer, static_cast<long long>(i + 1)) << "items are looked up by position";
      EXPECT_FALSE(row.at("ItemName").text.empty());
      EXPECT_GE(row.at("UnlockLevel").integer, 1);
      EXPECT_LE(row.at("UnlockLevel").integer, kLevelCount);
      const long long cost = row.at("CostAssetType").integer;
      EXPECT_TRUE(cost == 1 || cost == 2) << "item " << i + 1 << " is bought with coins or diamonds";
      EXPECT_GE(row.at("Price").integer, 0);
      EXPECT_GE(row.at("probability").integer, 0);
      // A single item may have weight 0, but the weights of the whole table must add up to more
      // than 1, so the sum is checked after the loop.
      weights += row.at("probability").integer;
    }
    EXPECT_EQ(rows.front().at("UnlockLevel").integer, 1) << "item 1 is every player's starting item";
    EXPECT_GT(weights, 1) << "a weighted draw needs a sum above 1";
  }
}

// Kinds and amounts are two lists matched by position. The game takes the amounts by position, so
// the kinds have to begin with the fixed order given for each table; further kinds may follow.
TEST_F(ContentDatabaseTest, ItemBonusesListTheKindsTheirAmountsAreReadAs) {
  struct Case {
    const char* table;
    std::vector<long long> leadingKinds;  // amounts are read by position
    long long maxFirstAmount;
  };
  const std::vector<Case> cases = {
      {"PakkageWeapon", {1}, 100},      // speed bonus
      {"PackageBullet", {1, 2}, 100},   // speed bonus, wind resistance
      {"PackageSniperScope", {3}, 80},  // zoom: the field of view is 60 - 0.6 * amount degrees
  };
  for (const auto& c : cases) {
    for (const auto& row : Rows(c.table)) {
      SCOPED_TRACE(std::string(c.table) + " " + std::to_string(row.at("id").integer));
      const std::string& kindText = row.at("AddAttribute").text;
      const std::string& amountText = row.at("AddAttributeNum").text;
      EXPECT_TRUE(Bracketed(kindText) && Bracketed(amountText)) << kindText << " " << amountText;
      const auto kinds = ParseIntList(kindText, true);
      const auto amounts = ParseIntList(amountText, true);
      ASSERT_TRUE(kinds && amounts) << kindText << " " << amountText;
      ASSERT_EQ(kinds->size(), amounts->size());
      // Must come before std::equal, which reads as many kinds as leadingKinds holds and would run
      // past the end of a shorter list.
      ASSERT_GE(kinds->size(), c.leadingKinds.size());
      EXPECT_TRUE(std::equal(c.leadingKinds.begin(), c.leadingKinds.end(), kinds->begin())) << kindText;
      for (long long kind : *kinds)
        EXPECT_TRUE(kind >= 1 && kind <= 3) << "kinds without a name in the inventory";
      for (long long amount : *amounts) EXPECT_GE(amount, 0);
      // Only the first amount has an upper limit. For a scope, 80 gives a field of view of 60 -
      // 0.6 * 80 = 12 degrees, while 100 would bring it down to 0.
      EXPECT_LE(amounts->front(), c.maxFirstAmount);
    }
  }
}

// PackageItemType is the number of a scope, counted from 1. Comparing it with the number of scope
// rows is enough, because the scope ids are checked elsewhere to run from 1 without gaps.
TEST_F(ContentDatabaseTest, WeaponsNameValidScopesAndTheGrantedWeaponsExist) {
  const auto scopes = Rows("PackageSniperScope");
  const auto weapons = Rows("PakkageWeapon");
  for (const auto& weapon : weapons) {
    const long long scope = weapon.at("PackageItemType").integer;
    EXPECT_TRUE(scope >= 1 && scope <= static_cast<long long>(scopes.size()))
        << "weapon " << weapon.at("id").integer << " comes with scope " << scope;
  }
  // Reward boxes of the level map give weapons 3 to 7, the special gift box weapon 8.
  EXPECT_GE(weapons.size(), 8u);
}

// Cost type 3 marks a store purchase, which needs a product id and may only sell goods 1 or 2.
// Other cost types must leave the product id empty. Goods 3 and 4 are the props, and the first
// offer of each has stricter price rules.
TEST_F(ContentDatabaseTest, ShopSellsPacksThroughTheStoreAndPropsForDiamonds) {
  const std::set<std::string> fixedProducts = {"luck_draw", "special_gift_box", "no_ads"};
  std::set<long long> ids;
  std::set<std::string> products;
  std::map<long long, int> storePacks;
  std::map<long long, const ContentRow*> firstProp;
  // Kept in a variable because firstProp points into these rows, and they are read again after the
  // loop.
  const auto rows = Rows("ShopData");
  for (const auto& row : rows) {
    const long long id = row.at("id").integer;
    SCOPED_TRACE("offer " + std::to_string(id));
    EXPECT_TRUE(ids.insert(id).second) << "repeated id";
    const long long goods = row.at("BeSoldType").integer;
    const long long cost = row.at("Cost type").integer;
    const std::string& product = row.at("ProuductId").text;
    EXPECT_TRUE(goods >= 1 && goods <= 4) << "any other goods are dropped";
    EXPECT_TRUE(cost >= 1 && cost <= 3);
    EXPECT_GT(row.at("Cost price").real, 0.0);
    EXPECT_GT(row.at("SoldNum").integer, 0);
    EXPECT_GE(row.at("AwardNum").integer, 0);
    EXPECT_FALSE(row.at("SpriteName").text.empty());
    if (cost == 3) {
      EXPECT_FALSE(product.empty()) << "a store purchase needs its product id";
      // The three fixed ids may not be used by a row of this table.
      EXPECT_FALSE(fixedProducts.count(product)) << product;
      EXPECT_TRUE(products.insert(product).second) << "repeated product id " << product;
      EXPECT_TRUE(goods == 1 || goods == 2) << "props are never store products";
      ++storePacks[goods];
    } else {
      EXPECT_TRUE(product.empty()) << "only store purchases carry a product id";
    }
    // Keeps only the earliest row for each prop, so the order of the rows matters: putting a
    // different offer first changes which one the round uses.
    if ((goods == 3 || goods == 4) && !firstProp.count(goods)) firstProp[goods] = &row;
  }
  // The shop fills its grids with the first six packs of each kind.
  EXPECT_GE(storePacks[1], 6);
  // A kind without any store pack reads as 0 here and fails.
  EXPECT_GE(storePacks[2], 6);
  // The first offer of each prop is also the in-round button, which charges its price in diamonds.
  for (long long goods : {3LL, 4LL}) {
    ASSERT_TRUE(firstProp.count(goods)) << "no offer for prop " << goods;
    const ContentRow& row = *firstProp[goods];
    EXPECT_EQ(row.at("Cost type").integer, 2) << "prop " << goods;
    const double price = row.at("Cost price").real;
    // A price of 12.5 would be charged as 12 in the round, so only whole numbers pass.
    EXPECT_EQ(price, std::floor(price)) << "the round charges the whole part only";
    EXPECT_EQ(row.at("AwardNum").integer, 0) << "the round gives SoldNum without the shop's bonus";
  }
}

// Each slot's weight is worked out in three ways that must agree, and the weights are then grouped
// by wheel in row order. The order matters because row i fills slot i and the last slot has a rule
// of its own.
TEST_F(ContentDatabaseTest, LuckyDrawWheelsHaveEightSlotsWithStableWeights) {
  std::map<long long, std::vector<int>> wheels;
  for (const auto& row : Rows("LuckDrawInfo")) {
    const double p = row.at("probability").real;
    SCOPED_TRACE("probability " + std::to_string(p));
    // The weight is trunc(single(p) * 10); it must not depend on the precision of the product.
    const int single = static_cast<int>(static_cast<float>(p) * 10.0f);
    // Multiplying the widened value keeps the rounding error of the single. For 0.7 the single is
    // about 0.69999999, so this gives 6, while the other two ways give 7, and such a probability
    // is rejected.
    const int widened = static_cast<int>(static_cast<double>(static_cast<float>(p)) * 10.0);
    const int dbl = static_cast<int>(p * 10.0);
    EXPECT_EQ(single, dbl);
    EXPECT_EQ(widened, dbl);
    EXPECT_GE(single, 1) << "a slot of weight 0 is never drawn";
    EXPECT_GT(row.at("quantity").integer, 0);
    const long long prize = row.at("prize").integer;
    EXPECT_TRUE(prize >= 1 && prize <= 4);
    wheels[row.at("sort").integer].push_back(single);
  }
  ASSERT_EQ(wheels.size(), 2u) << "wheels 1 (daily) and 2 (lower-spent), no other sort";
  for (long long wheel : {1LL, 2LL}) {
    SCOPED_TRACE("wheel " + std::to_string(wheel));
    // Has to be an ASSERT, because back() below must not be called on an empty list. If one of the
    // two wheels is missing, wheels[wheel] creates an empty list and the test stops here.
    ASSERT_EQ(wheels[wheel].size(), 8u) << "row i fills slot i of eight";
    EXPECT_GT(std::accumulate(wheels[wheel].begin(), wheels[wheel].end(), 0), 1);
    EXPECT_GE(wheels[wheel].back(), 2) << "the last slot wins one value less than its weight";
  }
}

// Names must be unique and not empty, and each country code must appear in the CountryCode table,
// so a country cannot be removed there while a computer player still uses it.
TEST_F(ContentDatabaseTest, ComputerPlayersComeFromKnownCountries) {
  const auto codes = CountryCodes();
  const auto rows = Rows("CompluterPlayer");
  EXPECT_GE(rows.size(), 7u) << "a league draws seven different opponents";
  std::set<std::string> names;
  for (const auto& row : rows) {
    const std::string& name = row.at("name").text;
    EXPECT_FALSE(name.empty());
    EXPECT_TRUE(names.insert(name).second) << "repeated name " << name;
    EXPECT_TRUE(codes.count(row.at("countryCode").text))
        << name << " plays for " << row.at("countryCode").text;
  }
}

// Each card is known by its entry cost, so two cards may not share one. Unlike a level, a card has
// exactly one distance and a single wind value instead of a range.
TEST_F(ContentDatabaseTest, ClassicCardsHaveOneEntryCostEachAndSaneComputerWeights) {
  const auto rows = Rows("ClassiMcatch");
  ASSERT_FALSE(rows.empty());
  EXPECT_LE(rows.size(), 9u) << "card sprites are numbered with one digit";
  std::set<long long> costs;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const auto& row = rows[i];
    SCOPED_TRACE("card " + std::to_string(i + 1));
    const long long cost = row.at("tickets").integer;
    EXPECT_GT(cost, 0);
    EXPECT_TRUE(costs.insert(cost).second) << "one card per entry cost, so one pool per card";
    const std::string& distance = row.at("targetDistance").text;
    EXPECT_TRUE(Bracketed(distance)) << distance;
    const auto d = ParseIntList(distance, true);
    ASSERT_TRUE(d && d->size() == 1) << distance;
    EXPECT_GT(d->front(), 0);
    // With w = 0.6 the draw starts at 0. Anything smaller would let the wind become negative.
    EXPECT_GE(row.at("WindPower").real, 0.6) << "the wind is drawn from [w - 0.6, w]";
    EXPECT_GE(row.at("AIcount").integer, 0);
    const auto weights = ParseIntList(row.at("AIRoundNumProbability").text, false);
    ASSERT_TRUE(weights) << row.at("AIRoundNumProbability").text;
    // The list is plain, without brackets, and has one weight for each position. Eleven or twelve
    // entries are accepted. Single weights may be 0, but not all of them.
    EXPECT_GE(weights->size(), 11u) << "positions 1-10 and 11 (the centre of the head)";
    EXPECT_LE(weights->size(), 12u);
    for (long long w : *weights) EXPECT_GE(w, 0);
    // The 0LL start value makes the sum a long long, like the weights themselves.
    EXPECT_GT(std::accumulate(weights->begin(), weights->end(), 0LL), 0);
    const auto arrangement = content::Arrangements().find(row.at("targetName").text);
    ASSERT_NE(arrangement, content::Arrangements().end()) << row.at("targetName").text;
    // Of the known arrangements, stand01_figure, move01_figure, hostage01 and Match5 qualify, so a
    // duel cannot be set on rings or balloons.
    EXPECT_TRUE(arrangement->second.human) << "the computer opponent aims at a human silhouette";
    EXPECT_FALSE(row.at("senceName").text.empty());
  }
}

// The Chinese text must contain at least one Han character, which catches an untranslated English
// copy. The English text only has to be there.
TEST_F(ContentDatabaseTest, TipsExistInChineseAndEnglish) {
  const auto rows = Rows("Prompt");
  ASSERT_FALSE(rows.empty());
  std::set<long long> ids;
  for (const auto& row : rows) {
    SCOPED_TRACE("tip " + std::to_string(row.at("ID").integer));
    EXPECT_TRUE(ids.insert(row.at("ID").integer).second);
    EXPECT_TRUE(HasHan(row.at("Chinese").text)) << row.at("Chinese").text;
    EXPECT_FALSE(row.at(" English").text.empty());
  }
}

TEST_F(ContentDatabaseTest, CountriesAreUniqueIsoCodesWithPlausibleFacts) {
  const auto rows = Rows("CountryCode");
  std::set<std::string> codes;
  int boards = 0;
  for (const auto& row : rows) {
    const std::string& code = row.at("CountryCode").text;
    SCOPED_TRACE(code);
    // The length is checked first, so both characters exist when they are read. The casts are
    // needed because std::isupper is undefined for negative char values.
    EXPECT_TRUE(code.size() == 2 && std::isupper(static_cast<unsigned char>(code[0])) &&
                std::isupper(static_cast<unsigned char>(code[1])));
    EXPECT_TRUE(codes.insert(code).second) << "a repeated code would be skipped";
    EXPECT_FALSE(row.at("Country").text.empty());
    EXPECT_GE(row.at("PhoneNumber").integer, 1);
    EXPECT_LE(row.at("PhoneNumber").integer, 9999);
    const double offset = row.at("Time").real;
    EXPECT_GE(offset, -12.0);
    EXPECT_LE(offset, 14.0);
    // Quarters are exact in binary, so comparing with == is reliable here: 5.75 * 4 = 23 passes,
    // while 5.3 * 4 = 21.2 does not.
    EXPECT_EQ(offset * 4, std::floor(offset * 4)) << "offsets come in quarter hours";
    const long long board = row.at("Leaderboard display").integer;
    EXPECT_TRUE(board == 0 || board == 1);
    boards += board == 1;
  }
  // At least one country must have its leaderboard flag set to 1.
  EXPECT_GT(boards, 0);
}

// Only the ids in RequiredTexts have to be there and translated. Other rows are allowed, as long
// as their id is not repeated. The map points into rows, so rows has to stay alive until the end
// of the test.
TEST_F(ContentDatabaseTest, EveryTextIdIsTranslatedIntoAllThreeLanguages) {
  std::map<long long, const ContentRow*> byId;
  const auto rows = Rows("StrTranslate");
  for (const auto& row : rows)
    EXPECT_TRUE(byId.emplace(row.at("ID").integer, &row).second) << "repeated id " << row.at("ID").integer;
  for (const auto& [id, placeholders] : RequiredTexts()) {
    SCOPED_TRACE("text " + std::to_string(id));
    const auto found = byId.find(id);
    // Stops the test at the first missing id, because the row is read right after this; later ids
    // are then not looked at.
    ASSERT_NE(found, byId.end()) << "missing";
    const ContentRow& row = *found->second;
    const std::string& english = row.at("English").text;
    const std::string& chinese = row.at("Chinese").text;
    const std::string& arabic = row.at("Arabic").text;
    EXPECT_FALSE(english.empty());
    EXPECT_TRUE(HasHan(chinese)) << "Chinese: \"" << chinese << "\"";
    EXPECT_TRUE(HasArabic(arabic)) << "Arabic: \"" << arabic << "\"";
    // Each language is compared with the required set and not with the others, so the same
    // placeholder missing from all three is still found.
    for (const std::string* text : {&english, &chinese, &arabic})
      EXPECT_EQ(Placeholders(*text), placeholders) << "\"" << *text << "\"";
  }
}

}  // namespace
