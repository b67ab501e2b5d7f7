/*
 * Keeps the configuration tables and the player's save in memory and carries each change on to
 * storage. InitConfigData fills the tables from the open database; ReadDataFromLocalOrCloud then
 * brings in the save, whose ids and level numbers are checked against those tables, so the tables
 * must come first. A typical setter updates its field, the stored settings in ArchiveData and the
 * cloud mirror cloudSaveDataClass, and then calls SaveChanged. While a ReadingSave object lives,
 * SaveChanged does not raise the data version, so loading a save does not count as playing.
 */
#include "data/GamePlayData.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <random>
#include <stdexcept>

#include "app/events/EventDispatcher.h"
#include "app/events/EventStringEnum.h"
#include "app/utility/GameUtility.h"
#include "data/ArchiveData.h"
#include "data/DbConnection.h"
#include "data/DbManager.h"
#include "data/DbQuery.h"
#include "data/GamePlayDataManager.h"
#include "data/StartupLink.h"
#include "match/ChallengeData.h"
#include "match/MatchManager.h"
#include "match/MatchPlayerInfo.h"
#include "match/NetworkMatchPlayerInfo.h"
#include "platform/cloud/Database.h"
#include "platform/cloud/DatabaseReference.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Format.h"
#include "platform/engine/Log.h"
#include "platform/engine/Math.h"
#include "social/PersonaLoomManager.h"

std::unique_ptr<GamePlayData> GamePlayData::_instance;

// Each run of the engine (each test) starts with a model that has never been filled.
struct GamePlayDataReset {
  static void Reset() { GamePlayData::_instance.reset(); }
};
namespace {
// The variable exists for its initializer, which registers the hook during static initialization,
// before the first engine run.
[[maybe_unused]] const bool resetHook = engine::Engine::AddResetHook([] { GamePlayDataReset::Reset(); });
}

GamePlayData& GamePlayData::Instance() {
  // Built on first use, so the first call after a reset yields a model with no tables and no save.
  if (!_instance) _instance.reset(new GamePlayData());
  return *_instance;
}

namespace {

EventManager& Bus() { return *EventDispatcher::GetInstance().eventManagerInstance; }

// ---- list texts of the configuration database ----

std::vector<std::string_view> Split(std::string_view text, char separator) {
  // The pieces are views into the caller's text and must not outlive it. Empty pieces are kept:
  // "1,,2" gives three pieces, and an empty text gives one empty piece, so the result is never
  // empty.
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (true) {
    std::size_t at = text.find(separator, start);
    parts.push_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    if (at == std::string_view::npos) break;
    start = at + 1;
  }
  return parts;
}

// Accepts a piece only when the number uses up all of it. An empty piece, "5x", " 5", "+5" and a
// number too large for T give nullopt, because from_chars skips no spaces and takes no plus sign.
template <class T>
std::optional<T> ParseNumber(std::string_view piece) {
  T value{};
  auto [end, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
  if (piece.empty() || ec != std::errc() || end != piece.data() + piece.size()) return std::nullopt;
  return value;
}

// "[1,2,3]" (bracketed: the first and last characters are dropped unread) or "0.2,0.6" (plain).
template <class T>
std::vector<T> ParseList(const std::string& text, bool bracketed, const char* column) {
  std::string_view body = text;
  if (bracketed) {
    // "[1,2,3]" becomes "1,2,3" here. "[]" passes this length check but leaves an empty piece,
    // which fails in the loop below; a list that is returned therefore holds at least one number.
    if (body.size() < 2) throw std::runtime_error(std::string("\"") + column + "\" list without items: " + text);
    body = body.substr(1, body.size() - 2);
  }
  std::vector<T> values;
  for (auto piece : Split(body, ',')) {
    auto value = ParseNumber<T>(piece);
    if (!value) throw std::runtime_error(std::string("\"") + column + "\" does not read as a number list: " + text);
    values.push_back(*value);
  }
  return values;
}

// Whole numbers joined by "," with no spaces.
std::string JoinIds(const std::vector<int>& ids, const char* separator) {
  // The separator goes in front of each item but the first: {3,5} with "_" gives "3_5", and an
  // empty list gives an empty text.
  std::string text;
  for (std::size_t i = 0; i < ids.size(); ++i) text += (i ? separator : "") + std::to_string(ids[i]);
  return text;
}

// An avatar's number is its position in this array plus one. Reordering or removing entries would
// give existing numbers another picture, and the count of 30 is repeated in AddGoogleImgToUrl.
const std::array<const char*, 30>& AvatarPaths() {
  static const std::array<const char*, 30> paths = {
      "3NjXZV4b4ls0is6MQKk4Bokpofws1PhFCWQrlk_HJGR8SMg1T3JF1-Sro-BvE5Qz09QtpQ=s96-ns",
      "1igbE5ZPJNdkMKURM8dAPmKwiZY4ukOPSg4viDCQZKirHlo0IeSBpeRXvDhcB7phGoo=s96-ns",
      "tQh13vhR8Ll6dFcjCzc_hsniMR9z9ez5e3RM2uEriqbn0WdXl65zbi28g5zXhVD5RsJU=s96-ns",
      "4xKyR2m7cv2i3eMq-4B8tZpud0785b5jyHmQE7zLYE84ifQsAwWLyb6BWD_0OaA0Kow=s96-ns",
      "OLwbCZCCDJLhDxaxLnxCYQBfXzsm8tBknB7NftwoInh8WkHhfTTQ0GWP6cqlyAMjrmrL=s96-ns",
      "MHEv4AJrWEsEfB3Ont4tcv8BokNtVSJNR-hw9WT4na1o22ZyEYUChxl5DGgYrF57DTr2=s96-ns",
      "n2E1SEZhkLSgYX0vzRtXvUrc5D4DtNZKj4EFMX_Bk_-yY5Da9HKb4L2iG7tjajZY8RVr=s96-ns",
      "4xKyR2m7cv2i3eMq-4B8tZpud0785b5jyHmQE7zLYE84ifQsAwWLyb6BWD_0OaA0Kow=s96-ns",
      "aXMhiihL6APfs6-R_1qPXljKRk9-7EhZER4xqLQlhm4gSouV2vRrEvbo2UPbE9pB7wo=s96-ns",
      "7I3nsBwpQRWYPeKGICCee3jn99jy_YMFumnRUnbQIPfkp7wT72G1gFqU6uGrIiQbMy8=s96-ns",
      "xFIMthae1b7I5wcxWI6_8JQvBivrZqm038xazvQ3y9KN_crHQ69FkaufBpwB88lN3JL6Tg=s96-ns",
      "iHjqbKwh3ZQyDlqZpaEZdNr6gsfc0pS_QOh9LtQ1Q1cVb4jn3y7YXVQbOo8xs35cZyU=s96-ns",
      "TLYh2dKsySycir7dbpOz4rnM6kKvMIapi3nW25k2_UYkmoMSsOqnWmjEUhgNL1g9Pb8=s96-ns",
      "AyPiUG319eZ-sC7H59wqPL-z9UHfZ5SzEdsWCJSbL4rteBYnZRo6Ad8tT2gMBS_LBa1X=s96-ns",
      "7LMytAwYiCR3WkBCJ0ndMRSFmDkC6X22IY6uN4kr8fwFAJags3sVC5nvWBxtugvpwwF2=s96-ns",
      "oSr9gh739dEkrcraGq9qXOOEbfNCznrRfKqeibAHEyIdCLHB-EQFDot-00Z4TsMAjRE=s96-ns",
      "oAFG8zGwzdySbb7Z3sWNHv9Sel3L5JrX8-zNOQlxylLvL6ezr0o3eECaRcc5rmfzz_c=s96-ns",
      "nKDUvCrPnYqQrN2EfKrGNOjxpQD0SVWtdaLGSNhH9iqQu02X-PT16NRq-jXqXOxdgNfjCw=s96-ns",
      "JxZ96dQscedKCuZpCIG0jIlRzyW07vjrwlSdZ1_wrhgVHoofsVInRcDUd2_AodZRpvc=s96-ns",
      "mVGjeQUdZJI0CXJHbz2yO0_gnxQiQu6Bo-KAtqQ5bHUXbZ2UrSdHBd0vmb2Qw2Vnn714=s96-ns",
      "XGMGc4QzvOYO06MXEh2VhtLMWSN3tCgjHmJw3hAokHawdxMfjzghnUIbp0Feq4YPsy7m=s96-ns",
      "BDYz2mEEqtB9JGCH_uR0rE6lIIJOnoRhAzdla91I-sFg-cdl1NUi79AYciv5iujzL7711Q=s96-ns",
      "dMI6qLoLXh9OD8heJly23vdqRJ25sToSfT04-j5LsxJUz2fSIDjiwlt-j07NVSB5uqs=s96-ns",
      "5sKNBO62RREO3T5ZMc0JuP0EVj7eL24X_LMaQgMznTj6NEG2fvKm8eSE-i-bq2cHqyM=s96-ns",
      "kFNyY-tHFLJsDMYSbK0bqPLXSePk5ExR2jdCCQXpzF8egcgyfce3MAAvksiKyfjtIVur=s96-ns",
      "D38QLkZr1eEE1v7lrzUQxSJjAN2uhCoFeE4K-IVoZ8UjIaYknbilorEwKfqcoaiIgXOC=s96-ns",
      "oX1IqLRZT_hUKBoGRBQdgSifTNXq2C8D088WX-sadJnW5oGyUTW8cqB37OFdKT-ZWg32zQ=s96-ns",
      "JuBxIlxgGFKxGgaPfGOG9-SE0G6vB82G7nK_LL4pS4eqPzabCjry-b5UzpHfl-KIsTjwKw=s96-ns",
      "t0kFqc801aR_uP8J7JAqRlN2PAhouSkYwWSORsIM4JI3IgIfb4bE3R31LaLIux9sPpVr=s96-ns",
      "xRULGNBlh7Ep3oy5OSOkxAODZFYnE8M5BdEpOOIeSpGkzVxicDxRtHb0SmQ-kqUi9TM=s96-ns"  };
  return paths;
}

// The daily offers' date texts: unreadable ones (another device format) count as not today.
bool IsToday(const std::string& text) {
  // Compares calendar days in local time, not a span of 24 hours: a date of 23:59 yesterday is no
  // longer today at 00:01.
  auto date = engine::format::ParseGeneralDate(text, engine::DateTimeKind::Local);
  if (!date) return false;
  engine::DateTime now = engine::Clock::Now();
  return date->Year() == now.Year() && date->Month() == now.Month() && date->Day() == now.Day();
}

// Brings a 64-bit sum back into int by stopping at the limits: 2147483647 plus 1 stays 2147483647
// instead of overflowing.
int Saturated(int64_t value) {
  return int(std::clamp<int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

// ===================== configuration content =====================

void GamePlayData::InitConfigData() {
  DbManager* manager = StartupLink::dbManager();
  // The connection pointer is taken anew on each call, even when the tables are already loaded,
  // because DbManager replaces its connection whenever it copies the file again.
  dbLoadManager = manager ? manager->SqlDbManager() : nullptr;
  if (!isLoadData) {
    if (!dbLoadManager) throw std::runtime_error("InitConfigData: the configuration database is not open");
    // Lives to the end of the block, so the table reads below run inside one transaction.
    DbConnection::ReadTransaction read(*dbLoadManager);
    LoadLocalGameLevelInfo();
    LoadPackageInfo();
    LoadShopDataInfo();
    LoadAIPlayerNameInfo();
    LoadClassicLevelInfo();
    LoadLuckDrawInfo();
    LoadGameLittleTips();
    LoadCountryCodeInfo();
    LoadStringTranslate();
    AddGoogleImgToUrl();
    // Set last: if a loader throws, the flag stays false and the next call reads the tables again.
    // That works because the loaders empty their containers before filling them, so a second
    // attempt does not meet the rows of the first.
    isLoadData = true;
  }
  // The loader moves on whether the tables were read now or had been read before.
  StartupLink::AddLoadingStep();
}

// Fills the level table, keyed by levelIndex. Other methods take the table's size as the highest
// level number, which holds as long as the levels are numbered from 1 without gaps.
void GamePlayData::LoadLocalGameLevelInfo() {
  level2LevelInfo.clear();
  DbQuery query(*dbLoadManager, "SELECT * FROM LocalLevelInfo;");
  while (query.Step()) {
    LocalGameLevelInfo info;
    info.levelIndex = query.GetInt("levelIndex");
    auto scores = ParseList<int>(query.GetText("TargetScore"), true, "TargetScore");
    if (scores.size() < 3) throw std::runtime_error("LocalLevelInfo: \"TargetScore\" needs three numbers");
    std::copy_n(scores.begin(), 3, info.eachStarTargetScore.begin());
    // The third star's score doubles as the level's total target: "[20,30,40]" gives star scores
    // 20, 30 and 40 and a total of 40. Numbers after the third are ignored.
    info.targetTotalScore = scores[2];
    info.totalBulletNum = query.GetInt("totalBulletNum");
    info.targetDistance = ParseList<int>(query.GetText("targetDistance"), true, "targetDistance");
    info.sceneName = query.GetText("sceneName");
    info.targetRunPrefabName = query.GetText("targetRunPrefabName");
    info.windPower = ParseList<float>(query.GetText("WindPower"), false, "WindPower");
    // The reward is stored as text, so GetInt would refuse it; it is parsed here and must be one
    // whole number.
    auto spawn = ParseNumber<int>(query.GetText("LevelReward"));
    if (!spawn) throw std::runtime_error("LocalLevelInfo: \"LevelReward\" is not a whole number");
    info.playerSpawn = *spawn;
    if (!level2LevelInfo.emplace(info.levelIndex, info).second)
      throw std::runtime_error("LocalLevelInfo: level " + std::to_string(info.levelIndex) + " appears twice");
  }
}

// Reads the three equipment tables into two views over the same shared objects: a list in row
// order and a map by id. An isOwned flag set through the map therefore shows in the list too.
void GamePlayData::LoadPackageInfo() {
  packType2PackaItemInfo.clear();
  packageType2InfoDic.clear();
  // What differs between the three reads: the table's name, the kind, and the prefixes that sprite
  // and model names are built from.
  struct Table {
    const char* name;
    PackageItemType kind;
    const char* sprite;
    const char* model;
  };
  const Table tables[] = {{"PakkageWeapon", PackageItemType::Weapon, "WeaponIcon", "Weapon"},
                          {"PackageBullet", PackageItemType::Bullet, "BulletIcon", "Bullet"},
                          {"PackageSniperScope", PackageItemType::SniperScope, "SniperScopeIcon", "Scope"}};
  for (const Table& table : tables) {
    auto& list = packType2PackaItemInfo[table.kind];
    auto& byId = packageType2InfoDic[table.kind];
    DbQuery query(*dbLoadManager, std::string("SELECT * FROM ") + table.name + ";");
    while (query.Step()) {
      auto item = std::make_shared<PackageItemInfo>();
      item->itemId = query.GetInt("id");
      item->unLockLevel = query.GetInt("UnlockLevel");
      item->itemName = query.GetText("ItemName");
      item->costAssetType = AssetType(query.GetInt("CostAssetType"));
      item->price = query.GetInt("Price");
      item->computerWeight = query.GetInt("probability");
      for (int kind : ParseList<int>(query.GetText("AddAttribute"), true, "AddAttribute"))
        item->_addAttributeList.push_back(AddAttribute(kind));
      item->_addAttributeNumList = ParseList<int>(query.GetText("AddAttributeNum"), true, "AddAttributeNum");
      // Read for weapons alone: in that table the column "PackageItemType" holds the id of a
      // scope, not the kind of the row.
      if (table.kind == PackageItemType::Weapon) item->ScopeId = query.GetInt("PackageItemType");
      item->packageType = table.kind;
      // Names are the prefix plus the id, so weapon 3 uses "WeaponIcon3" and "Weapon3"; assets
      // have to be named to match.
      item->spriteName = table.sprite + std::to_string(item->itemId);
      item->itemModelName = table.model + std::to_string(item->itemId);
      // The map is filled first, so a repeated id stops the read before it gets into the list.
      if (!byId.emplace(item->itemId, item).second)
        throw std::runtime_error(std::string(table.name) + ": id " + std::to_string(item->itemId) + " appears twice");
      list.push_back(item);
    }
  }
}

void GamePlayData::LoadShopDataInfo() {
  shopBeSoldType2ShopItemInfoDic.clear();
  // Rows are gathered in a local map and moved into place at the end, so a read that throws leaves
  // the shop dictionary empty rather than half filled.
  std::map<ShopBeSoldType, std::vector<std::shared_ptr<ShopItemInfo>>> lists;
  // Indexing creates an empty list for kinds 1 to 4, so those keys exist even when the table has
  // no row for them.
  for (int kind = 1; kind <= 4; ++kind) lists[ShopBeSoldType(kind)];
  DbQuery query(*dbLoadManager, "SELECT * FROM ShopData;");
  while (query.Step()) {
    auto item = std::make_shared<ShopItemInfo>();
    item->itemId = query.GetInt("id");
    item->costAsset = AssetType(query.GetInt("Cost type"));
    item->price = float(query.GetReal("Cost price"));
    item->soldNum = query.GetInt("SoldNum");
    item->awardNum = float(query.GetInt("AwardNum"));
    item->soldType = ShopBeSoldType(query.GetInt("BeSoldType"));
    item->shopItemSpriteName = query.GetText("SpriteName");
    item->productId = query.GetText("ProuductId");
    // The flag is looked up by the kind sold, not by item id, so items of one kind share it. It is
    // a copy made at load time and does not follow later changes in the stored settings.
    item->isAlreadyBuyThis = ArchiveData::GetInstance().GetShopItemFirstBuy(item->soldType);
    // A row of a kind outside 1 to 4 has its columns checked like the others but is then left out.
    auto it = lists.find(item->soldType);
    if (it != lists.end()) it->second.push_back(item);
  }
  shopBeSoldType2ShopItemInfoDic = std::move(lists);
}

void GamePlayData::LoadAIPlayerNameInfo() {
  computerInfoList.clear();
  DbQuery query(*dbLoadManager, "SELECT * FROM CompluterPlayer;");
  while (query.Step()) computerInfoList.push_back({query.GetText("name"), query.GetText("countryCode")});
}

void GamePlayData::LoadClassicLevelInfo() {
  classicLevelInfoList.clear();
  DbQuery query(*dbLoadManager, "SELECT * FROM ClassiMcatch;");
  while (query.Step()) {
    ClassicLevelInfo info;
    // Numbered by row position starting at 1, so the order of the rows decides the index; no
    // column holds it.
    info.index = int(classicLevelInfoList.size()) + 1;
    info.sceneName = query.GetText("senceName");
    auto distance = ParseList<int>(query.GetText("targetDistance"), true, "targetDistance");
    // The column is a bracketed list, of which the first number is used. front() has something to
    // return because ParseList throws rather than return an empty list.
    info.distance = distance.front();
    info.targetName = query.GetText("targetName");
    info.windPower = float(query.GetReal("WindPower"));
    info.costNum = query.GetInt("tickets");
    info.computerNum = query.GetInt("AIcount");
    info.AIRoundNumProbability = ParseList<int>(query.GetText("AIRoundNumProbability"), false, "AIRoundNumProbability");
    classicLevelInfoList.push_back(info);
  }
}

// Turns a probability into a whole weight of tenths with the rest cut off: 0.25 becomes 2.5 and
// then 2, and 0.05 becomes 0. The range test is written as a negated "less than" so that NaN,
// which fails every comparison, is refused too. Below 1e8 the product stays under about 1e9, which
// fits an int.
int GamePlayData::LuckDrawWeight(double probability) {
  // Single precision throughout, as the wheel's weights have always been computed.
  // A damaged value whose weight no int holds stops the read like any other data fault.
  if (!(std::fabs(probability) < 1e8))
    throw std::runtime_error("LuckDrawInfo: probability " + std::to_string(probability) + " is out of range");
  float p = float(probability);
  float scaled = p * 10.0f;
  return int(std::trunc(scaled));
}

void GamePlayData::LoadLuckDrawInfo() {
  _luckDrawDailyInfoList.clear();
  _luckDrawLowerSpentInfoList.clear();
  DbQuery query(*dbLoadManager, "SELECT * FROM LuckDrawInfo;");
  while (query.Step()) {
    LuckDrawInfo info;
    info.num = query.GetInt("quantity");
    info.weight = LuckDrawWeight(query.GetReal("probability"));
    info._itemType = LuckDrawRewrdType(query.GetInt("prize"));
    info._drawType = LuckDrawType(query.GetInt("sort"));
    // Rows go to one of two lists by draw type; a row of another type is read and dropped.
    if (info._drawType == LuckDrawType::DailyLuckDraw) _luckDrawDailyInfoList.push_back(info);
    else if (info._drawType == LuckDrawType::LowerSpentLuckDraw) _luckDrawLowerSpentInfoList.push_back(info);
  }
}

void GamePlayData::LoadGameLittleTips() {
  littleTipsList.clear();
  // The name of this table's English column begins with a space. Columns are matched by exact
  // name, so the space in the getter's argument has to stay.
  DbQuery query(*dbLoadManager, "SELECT * FROM Prompt;");
  while (query.Step()) littleTipsList.push_back({query.GetInt("ID"), query.GetText("Chinese"), query.GetText(" English")});
}

void GamePlayData::LoadCountryCodeInfo() {
  countryCodeDic.clear();
  ownedCountryLeaderboardCountryList.clear();
  DbQuery query(*dbLoadManager, "SELECT * FROM CountryCode;");
  while (query.Step()) {
    CountryCodeInfo info;
    info.countryCode = query.GetText("CountryCode");
    info.countryName = query.GetText("Country");
    info.phoneNumber = query.GetInt("PhoneNumber");
    info.timeDifference = float(query.GetReal("Time"));
    // Only the value 1 turns the leaderboard on; other integers count as off.
    info.isHasCountryLeaderboard = query.GetInt("Leaderboard display") == 1;
    if (countryCodeDic.count(info.countryCode)) continue;  // the first row of a code wins
    // Two codes may share a country name, and the name is then listed once. Skipped repeats of a
    // code do not reach this point, so they cannot add a name either.
    auto& names = ownedCountryLeaderboardCountryList;
    if (info.isHasCountryLeaderboard && std::find(names.begin(), names.end(), info.countryName) == names.end())
      names.push_back(info.countryName);
    countryCodeDic.emplace(info.countryCode, info);
  }
}

void GamePlayData::LoadStringTranslate() {
  StringTranslateDic.clear();
  DbQuery query(*dbLoadManager, "SELECT * FROM StrTranslate;");
  while (query.Step()) {
    StringTranslate text;
    text.id = query.GetInt("ID");
    text.strings[GameLanguage::Chinese] = query.GetText("Chinese");
    text.strings[GameLanguage::English] = query.GetText("English");
    text.strings[GameLanguage::Arabic] = query.GetText("Arabic");
    if (!StringTranslateDic.emplace(text.id, text).second)
      throw std::runtime_error("StrTranslate: text " + std::to_string(text.id) + " appears twice");
  }
}

// Builds the addresses for avatar numbers 1 to 30 from constants. Number 0 stays free and is what
// the lookups return for "not one of these".
void GamePlayData::AddGoogleImgToUrl() {
  googleImgToUrlDict.clear();
  for (int i = 0; i < 30; ++i) googleImgToUrlDict[i + 1] = std::string(AvatarImageHost) + "/" + AvatarPaths()[i];
}

// Gives an empty text for an unknown number, and for every number until AddGoogleImgToUrl has run.
std::string GamePlayData::GetAvatarUrl(int index) const {
  auto it = googleImgToUrlDict.find(index);
  return it == googleImgToUrlDict.end() ? std::string() : it->second;
}

// Finds the number from the constant paths instead of the dictionary, so it also works before the
// configuration is loaded. Returns 0 for an address on another host or with an unlisted path;
// where a path is listed twice, the lower number is returned.
int GamePlayData::BuiltInAvatarNumber(const std::string& url) {
  const std::string host = std::string(AvatarImageHost) + "/";
  // An address shorter than the host part also fails here, which keeps the start position of the
  // compare below within the text.
  if (url.compare(0, host.size(), host) != 0) return 0;
  const auto& paths = AvatarPaths();
  for (std::size_t i = 0; i < paths.size(); ++i)
    if (url.compare(host.size(), std::string::npos, paths[i]) == 0) return int(i) + 1;
  return 0;
}

int GamePlayData::GetAvatarIndex(const std::string& url) const {
  for (const auto& [index, address] : googleImgToUrlDict)
    if (address == url) return index;
  return 0;
}

// ===================== balances, props, counters =====================

void GamePlayData::SaveChanged() {
  // Counts every call, even while a save is being read. AddCoinNum and AddDiamondNum compare this
  // counter before and after a setter to see whether it reported a change.
  ++saveChanges_;
  if (readingSave_ == 0) GamePlayDataManager::AddDataVersion();
}

namespace {
// While the save is read into the model its values arrive through the setters; that is no change.
struct ReadingSave {
  // A depth rather than a flag, so nested readings work; the destructor lowers it also when an
  // exception leaves the block.
  explicit ReadingSave(int& depth) : depth_(depth) { ++depth_; }
  ~ReadingSave() { --depth_; }
  int& depth_;
};
}  // namespace

// Sets the balance with a floor of 0. The stored settings already hold the new amount when the
// event is raised, while the cloud mirror is written after it, so listeners should read the
// balance from the model and not from the mirror.
void GamePlayData::SetCurrentCoinNum(int value) {
  int old = _curremtCoinNum;
  _curremtCoinNum = std::max(value, 0);
  // Compares the requested value, not the limited one: with 0 coins, a request for -5 leaves 0 but
  // still stores, raises the event and counts as a change. An equal value writes nothing, not even
  // to the settings or the mirror.
  if (value == old) return;
  ArchiveData::GetInstance().SetCurrentCoinNum(_curremtCoinNum);
  Bus().TriggerEvent(EventStringEnum::OnAssetNumChanged);
  cloudSaveDataClass.CoinNum = _curremtCoinNum;
  SaveChanged();
}

// Adds coins, or spends them when the amount is negative. The sum is made in 64 bits and limited
// to int, and the setter stops it at 0: 30 coins with -50 gives 0, so callers that must refuse an
// unaffordable purchase have to check the balance first.
void GamePlayData::AddCoinNum(int amount, int /*source*/) {
  const int changes = saveChanges_;
  SetCurrentCoinNum(Saturated(int64_t(_curremtCoinNum) + amount));
  if (saveChanges_ == changes) SaveChanged();  // an amount added or spent counts even when nothing moved
}

// Follows the same steps as the coin setter, down to the floor of 0 and the shared asset event.
void GamePlayData::SetCurrentDiamondNum(int value) {
  int old = _currentDiamondNum;
  _currentDiamondNum = std::max(value, 0);
  if (value == old) return;
  ArchiveData::GetInstance().SetCurrentDiamonNum(_currentDiamondNum);
  Bus().TriggerEvent(EventStringEnum::OnAssetNumChanged);
  cloudSaveDataClass.DiamondNum = _currentDiamondNum;
  SaveChanged();
}

void GamePlayData::AddDiamondNum(int amount, int /*source*/) {
  const int changes = saveChanges_;
  SetCurrentDiamondNum(Saturated(int64_t(_currentDiamondNum) + amount));
  // Reached when the setter returned early, for example for an amount of 0 or an addition at the
  // upper limit.
  if (saveChanges_ == changes) SaveChanged();
}

// Works like the balance setters, but raises the prop event, which it shares with
// SetAddBulletPropNum; listeners cannot tell from the event's name which prop changed.
void GamePlayData::SetNoWindPropNum(int value) {
  int old = _noWindPropNum;
  _noWindPropNum = std::max(value, 0);
  if (value == old) return;
  ArchiveData::GetInstance().SetCurrentNoWindPropNum(_noWindPropNum);
  Bus().TriggerEvent(EventStringEnum::OnPropNumBeChanged);
  cloudSaveDataClass.NoWindPropNum = _noWindPropNum;
  SaveChanged();
}

void GamePlayData::SetAddBulletPropNum(int value) {
  int old = _addBulletPropNum;
  _addBulletPropNum = std::max(value, 0);
  if (value == old) return;
  ArchiveData::GetInstance().SetCurrentAddbulletPropNum(_addBulletPropNum);
  Bus().TriggerEvent(EventStringEnum::OnPropNumBeChanged);
  cloudSaveDataClass.AddBulletPropNum = _addBulletPropNum;
  SaveChanged();
}

// Unlike the balances, the match counters have no floor and raise no event.
void GamePlayData::SetNetworkWinNum(int value) {
  int old = _networkWinNum;
  _networkWinNum = value;
  if (value == old) return;
  ArchiveData::GetInstance().SetNetworkWinNum(value);
  cloudSaveDataClass.networkWinTimes = value;
  SaveChanged();
}

void GamePlayData::SetNetworkPlayNum(int value) {
  int old = _networkPlayNum;
  _networkPlayNum = value;
  if (value == old) return;
  ArchiveData::GetInstance().SetNetworkPlayNum(value);
  cloudSaveDataClass.networkPlayTimes = value;
  SaveChanged();
}

// Counts one played match and adds isWin to the wins, so callers pass 1 for a win and 0 otherwise;
// another number would be added as it is.
void GamePlayData::AddNetWorkPlayTime(int isWin) {
  SetNetworkPlayNum(_networkPlayNum + 1);
  SetNetworkWinNum(_networkWinNum + isWin);
  // With isWin 0 the win setter returns without storing anything. Writing both counters here keeps
  // the stored pair complete after each match.
  ArchiveData::GetInstance().SetNetworkPlayNum(_networkPlayNum);
  ArchiveData::GetInstance().SetNetworkWinNum(_networkWinNum);
}

// ===================== flags and modes =====================

void GamePlayData::SetGameMode(GameMode mode) {
  // Scores are cleared even when the mode stays the same, so set the mode before a round begins
  // and not during it.
  gameMode = mode;
  SelfOneBulletShootScore = 0;
  selfCurrentRoundScore = 0;
  otherCurrentRoundScore = 0;
}

void GamePlayData::SetIsBuyGiftBox(bool bought) {
  bool old = _isBuyGiftBox;
  _isBuyGiftBox = bought;
  if (bought == old) return;
  cloudSaveDataClass.IsBuyGiftBox = bought ? 1 : 0;
  ArchiveData::GetInstance().SetIsBuyGiftBox(bought ? 1 : 0);
  Bus().TriggerEvent(EventStringEnum::IsBuyGiftBox);
  SaveChanged();
}

// Refreshes isHadShowGiftBox from the stored date on each call. A missing or unreadable date
// counts as not shown today, so the box may then appear.
bool GamePlayData::IsCanShowGiftBoxToday() {
  isHadShowGiftBox = IsToday(ArchiveData::GetInstance().GetSpecialBoxShowDateTime());
  return !IsBuyGiftBox() && !isHadShowGiftBox;
}

// Two stored dates matter: when the sign-in was last shown and when the player last signed in.
// Either one being today holds the window back.
bool GamePlayData::IsCanShowSignIn() {
  isShowSignIn = IsToday(ArchiveData::GetInstance().GetSignInLastShowDateTime());
  bool signedInToday = IsToday(ArchiveData::GetInstance().GetSignInDateTime());
  return !signedInToday && !isShowSignIn;
}

void GamePlayData::NoAdsInGame() {
  SetIsNoAds(true);
  // Has to be tested before the mirror is set to 1 below, so that the first call counts as a
  // change and repeated calls do not.
  if (cloudSaveDataClass.IsNoAdsInGame == 0) SaveChanged();
  cloudSaveDataClass.IsNoAdsInGame = 1;
  ArchiveData::GetInstance().SetIsNoAdsInGame(1);
}

// Decides whether an ad is due and, when it is, records this play as the last one with an ad. A
// second call in the same play can therefore answer differently, so ask once per occasion.
bool GamePlayData::GetSingleLevelIsShowAds() {
  if (isnoads) return false;
  engine::Log::Info("InGamePlayTimes   " + std::to_string(InGamePlayTimes) + "  LastShowPlayTimes " +
                    std::to_string(LastShowPlayTimes) + "  MInThanTargetLevelPlayTimes  " +
                    std::to_string(MInThanTargetLevelPlayTimes));
  int gap = TargetLocalLevelIndex() < MiddleSingleLevel ? MInThanTargetLevelPlayTimes : MaxThanTargetLevelPlayTimes;
  // With a gap of 3 and the last ad at play 4, plays 5 and 6 give no ad and play 7 does. The gap
  // depends on whether the target level is below MiddleSingleLevel.
  bool show = InGamePlayTimes - LastShowPlayTimes >= gap;
  if (show) LastShowPlayTimes = InGamePlayTimes;
  engine::Log::Info(std::string("isShow   ") + (show ? "True" : "False") + "  MInThanTargetLevelPlayTimes " +
                    std::to_string(MInThanTargetLevelPlayTimes));
  return show;
}

bool GamePlayData::IsCanShowInternalVideo() {
  if (isnoads) return false;
  // The gap is drawn anew on each call, so asking repeatedly in one play gives the ad more chances
  // to appear. A true answer restarts the count from the current play.
  int gap = engine::Random::Range(MatchMinNumShowAds, MatchMaxNumShowAds);
  if (InGamePlayTimes < lastShowAdsNum + gap) return false;
  lastShowAdsNum = InGamePlayTimes;
  return true;
}

bool GamePlayData::IsCanRatePlane() {
  isLocalPlayerRateUs = ArchiveData::GetInstance().GetIsRateUs();
  // Needs three plays since the last prompt: after one at play 3, play 5 is refused and play 6
  // passes. A player who has already rated is not asked.
  if (isLocalPlayerRateUs || InGamePlayTimes < lastShowRatePlane + 3) return false;
  lastShowRatePlane = InGamePlayTimes;
  return true;
}

void GamePlayData::ClearMatchPlayerInfo() {
  engine::Log::Info("ClearInfo");
  matchNetworkPlayerInfo.reset();
  matchSelfPlayerInfo.reset();
}

std::shared_ptr<NetworkMatchPlayerInfo> GamePlayData::GetNetworkMatchEnemyPlayerInfo() {
  // Creates an empty record when there is none, so callers need no null check.
  // ClearMatchPlayerInfo drops the model's reference; a caller that kept the pointer still holds
  // the old record.
  if (!matchNetworkPlayerInfo) {
    engine::Log::Info("null");
    matchNetworkPlayerInfo = std::make_shared<NetworkMatchPlayerInfo>();
  }
  return matchNetworkPlayerInfo;
}

void GamePlayData::ClearSettlement() {
  roundScoreDict.clear();
  roundNum = 0;
}

void GamePlayData::AddSettlementRoundScore(int selfScore, int networkScore) {
  // Rounds are numbered from 1 by the current size, so the first pair is stored under 1.
  // ClearSettlement has to run between matches, or the numbering goes on and the next match starts
  // in the tie-break rules of GetWinNum.
  roundScoreDict[int(roundScoreDict.size()) + 1] = {selfScore, networkScore};
}

// Counts the rounds won by both sides, returns one side's count and rewrites selfCupNum and
// netWorkCupNum as a side effect. In rounds 1 to 3 the higher score earns a win and a cup, while a
// tie earns both sides a cup but no win. For example (9,7), (8,8), (6,9) gives one win and two
// cups each.
int GamePlayData::GetWinNum(bool isSelf) {
  selfCupNum = 0;
  netWorkCupNum = 0;
  int selfWin = 0, networkWin = 0;
  for (const auto& [round, pair] : roundScoreDict) {
    if (pair.size() < 2) continue;
    int self = pair[0], other = pair[1];
    if (round <= 3) {
      if (self > other) {
        ++selfWin;
        ++selfCupNum;
      } else if (self < other) {
        ++networkWin;
        ++netWorkCupNum;
      } else {
        ++selfCupNum;
        ++netWorkCupNum;
      }
    } else if (self < 0) {
      // From round 4 on the smaller value wins, so (3,5) goes to self, and a negative value loses.
      // Self is tested first: if both are negative, the round goes to the other side. Cups do not
      // change in these rounds.
      ++networkWin;
    } else if (other < 0) {
      ++selfWin;
    } else if (self < other) {
      ++selfWin;
    } else if (other < self) {
      ++networkWin;
    }
  }
  return isSelf ? selfWin : networkWin;
}

bool GamePlayData::GetIsNeedBattleRound() {
  // Called for its side effect: it brings the cup counts compared below up to date.
  GetWinNum(true);
  return selfCupNum == netWorkCupNum && roundScoreDict.size() == 3;
}

// Decides whether the match is over. One pair beyond the three normal rounds settles it, whatever
// the scores in that pair.
bool GamePlayData::GetIsGameEnd() {
  int self = GetWinNum(true);
  int other = GetWinNum(false);
  if (roundScoreDict.size() > 3) return true;
  // Two wins and the lead end the match early, for example 2:0 after two rounds.
  if ((self >= 2 && self > other) || (other >= 2 && other > self)) return true;
  // After three rounds, unequal cups also decide it: (9,7), (8,8), (8,8) has wins of 1:0 and cups
  // of 3:2, so it is over. With equal cups the match goes on, which is the case
  // GetIsNeedBattleRound reports.
  return roundScoreDict.size() == 3 && selfCupNum != netWorkCupNum;
}

void GamePlayData::BattleAddReward(bool isSelfWin) {
  // The winner receives twice the entry cost, so a cost of 100 pays 200; otherwise nothing is
  // paid. currentClassicLevelInfo must still describe the match just played.
  if (isSelfWin) AddCoinNum(2 * currentClassicLevelInfo.costNum);
}

void GamePlayData::UpdateNetworkMatchPlayerHeadSprite(engine::Sprite* sprite) {
  if (matchNetworkPlayerInfo) matchNetworkPlayerInfo->headSprite = sprite;
}

void GamePlayData::AddSelfScore(int score) {
  // A round result with no duel record set up has nowhere to go; drop it rather than crash.
  if (!matchSelfPlayerInfo) {
    engine::Log::Warning("AddSelfScore without a match record");
    return;
  }
  matchSelfPlayerInfo->scores.push_back(score);
}

// ===================== challenges =====================

bool GamePlayData::IsInChallenge(int levelIndex) const {
  // Having challenge data is not enough: InitChallengeData leaves isInChallenge false, and
  // JoinCurrChallenge turns it on.
  return challengeData && challengeData->isInChallenge && challengeData->challengeLevelIndex == levelIndex;
}

// Reads the level from a match name with exactly one dash: "abc-12" gives 12. No dash, a second
// dash, nothing after the dash or trailing characters give -1; since a minus sign counts as a
// second dash, a negative level cannot come out.
int GamePlayData::ChallengeLevelOf(const std::string& matchName) {
  auto dash = matchName.find('-');
  if (dash == std::string::npos || matchName.find('-', dash + 1) != std::string::npos) return -1;
  const std::string number = matchName.substr(dash + 1);
  int level = 0;
  auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), level);
  return ec == std::errc() && end == number.data() + number.size() && !number.empty() ? level : -1;
}

void GamePlayData::InitChallengeData(std::shared_ptr<MatchSummary> summary, const std::string& challenger) {
  if (!challengeData) challengeData = std::make_shared<ChallengeData>();
  challengeData->isInChallenge = false;
  // Must come before the move below, which leaves the local summary pointer empty.
  challengeData->challengeLevelIndex = summary ? ChallengeLevelOf(summary->MatchName) : -1;
  challengeData->matchSummaryData = std::move(summary);
  challengeData->challenger = challenger;
}

std::shared_ptr<ChallengeData> GamePlayData::JoinCurrChallenge(std::shared_ptr<PlayerData> playerData) {
  if (!challengeData) challengeData = std::make_shared<ChallengeData>();
  challengeData->isInChallenge = true;
  // Without a summary there is nowhere to keep the player's entry, so it is dropped, yet the
  // challenge still counts as joined. CommitChallengeScoreAfterPlay checks for both the summary
  // and the entry.
  if (challengeData->matchSummaryData) challengeData->matchSummaryData->CurrPlayerData = std::move(playerData);
  return challengeData;
}

std::shared_ptr<ChallengeData> GamePlayData::GetChallengeData() {
  if (!challengeData) challengeData = std::make_shared<ChallengeData>();
  return challengeData;
}

// Joins score and time into one number, so that the faster of two equal scores ranks higher. The
// bonus is 1 minus time / 1000: score 50 in time 20 gives 50.98. Between 0 and 1000 it is at most
// 1, so speed does not lift a score past the next whole one. A score of 0 or a time of 1000 or
// more gets no bonus.
double GamePlayData::ChallengeScoreValue(int score, double time) {
  double value = score;
  if (score > 0 && time < 1000) value += (1000000.0 - time * 1000.0) / 1000000.0;
  return engine::mathf::Round(value, 6);
}

void GamePlayData::CommitChallengeScoreAfterPlay(int score, double time, int levelIndex) {
  if (!IsInChallenge(levelIndex)) return;
  const std::shared_ptr<MatchSummary>& summary = challengeData->matchSummaryData;
  if (!summary || summary->MatchId.empty() || !summary->CurrPlayerData) return;
  // A reference into the shared summary, so the new score set below is also seen by others who
  // hold that summary.
  PlayerData& entry = *summary->CurrPlayerData;
  double value = ChallengeScoreValue(score, time);
  // A value equal to the stored one also returns, so replaying with the same result sends nothing.
  if (!(value > entry.Score)) return;
  entry.Score = value;

  // The better value is kept locally even when the commit fails; a later better one retries.
  // The service keeps the higher of the stored and the new score and updates its cached summary.
  if (!MatchManager::Instance) {
    engine::Log::Warning("challenge score not committed: no match service");
    return;
  }
  MatchManager::Instance->CommitChallengeMatchScore(summary->MatchId, entry, nullptr);
}

// ===================== profile =====================

Profile GamePlayData::GetSelfPlayerInfo() {
  // Prefers the signed-in user's profile and otherwise falls back to the cached one, or to a
  // default built from the device. The cache is refreshed on each call while a user is signed in.
  PersonaLoomManager* persona = PersonaLoomManager::Instance();
  if (persona && persona->IsUserLogined()) {
    // Until the own profile has been read (or when the read failed) the device's own one shows.
    const Profile& own = persona->PROFILE_CONTROLLER().userData;
    // Dropping the cached profile makes the code below build the device's default instead of
    // showing one left from before.
    if (own.empty()) _selfPlayerInfo.reset();
    else _selfPlayerInfo = own;
  }
  if (_selfPlayerInfo) return *_selfPlayerInfo;
  _selfPlayerInfo = DefaultProfile();
  return *_selfPlayerInfo;
}

// Builds a profile that stays the same between runs: the generator is seeded from a hash of the
// device id, so the same id draws the same number. The distribution's algorithm is not fixed by
// the C++ standard, so another standard library may draw a different one.
Profile GamePlayData::DefaultProfile() const {
  const std::string& deviceId = engine::Application::deviceUniqueIdentifier();
  std::mt19937 generator(uint32_t(GameUtility::BKDRHash(deviceId)));
  int n = std::uniform_int_distribution<int>(1000, 9998)(generator);
  Profile profile;
  profile.DisplayName = "Player" + std::to_string(n);
  profile.UserID = deviceId;
  // The remainder plus one lies between 1 and the icon count: with 30 icons, 1234 gives 4 + 1 = 5.
  // The address stays empty until the avatar dictionary has been filled.
  profile.AvatarUrl = GetAvatarUrl(n % GetDisplayHeadIconLength() + 1);
  profile.CountryCode = engine::Application::region();
  return profile;
}

void GamePlayData::SetDisplayName(const std::string& name) {
  PersonaLoomManager* persona = PersonaLoomManager::Instance();
  if (!persona || !persona->IsUserLogined()) return;
  if (name == persona->PROFILE_CONTROLLER().userData.DisplayName) return;
  persona->SetUserDisplayName(name);
}

void GamePlayData::SetDisplayHeadIconIndex(int index) {
  PersonaLoomManager* persona = PersonaLoomManager::Instance();
  if (!persona || !persona->IsUserLogined()) return;
  // A picture that is not in the dictionary has index 0, so a request for 0 stops here in that
  // case. Other unknown numbers give an empty address and are not sent.
  if (index == GetAvatarIndex(persona->PROFILE_CONTROLLER().userData.AvatarUrl)) return;
  std::string url = GetAvatarUrl(index);
  if (!url.empty()) persona->SetUserAvatarUrl(url);
}

// ===================== items and equipment =====================

std::vector<int>* GamePlayData::OwnedList(PackageItemType kind) {
  switch (kind) {
    case PackageItemType::Weapon: return &ownedWeaponIDList;
    case PackageItemType::Bullet: return &ownedBulletIDList;
    case PackageItemType::SniperScope: return &ownedScopeIDList;
    default: return nullptr;
  }
}

const std::vector<int>* GamePlayData::OwnedList(PackageItemType kind) const {
  // Casting away const is sound here because the other overload merely picks an address and
  // changes nothing.
  return const_cast<GamePlayData*>(this)->OwnedList(kind);
}

void GamePlayData::ReadIdList(const std::string& text, std::vector<int>& list, PackageItemType kind) {
  // Merges ids into the list without clearing it, so repeated reads add up. With {1} in the list
  // and ids 1 to 5 in the table, "1,3,x,99" gives {1,3}: the repeat, the unreadable piece and the
  // unknown id are skipped. If the equipment tables are not loaded, nothing is added.
  auto table = packageType2InfoDic.find(kind);
  for (auto piece : Split(text, ',')) {
    auto id = ParseNumber<int>(piece);
    if (!id) continue;  // only a damaged stored or cloud text holds one; the rest still counts
    if (std::find(list.begin(), list.end(), *id) != list.end()) continue;
    if (table == packageType2InfoDic.end()) continue;
    auto item = table->second.find(*id);
    if (item == table->second.end()) continue;
    list.push_back(*id);
    item->second->isOwned = true;
  }
}

void GamePlayData::SaveIdList(PackageItemType kind, const std::vector<int>& list) {
  // Writes the same text to the mirror and the stored settings, for bullets and weapons; scopes
  // have no stored list and fall through. It does not call SaveChanged, which is left to the
  // caller.
  std::string text = JoinIds(list, ",");
  if (kind == PackageItemType::Bullet) {
    cloudSaveDataClass.OwnBulletIdList = text;
    ArchiveData::GetInstance().SetOwnBulletIdList(text);
  } else if (kind == PackageItemType::Weapon) {
    cloudSaveDataClass.OwnWeaponIdList = text;
    ArchiveData::GetInstance().SetOwnWeaponIdList(text);
  }
}

void GamePlayData::AddOwnedId(PackageItemType kind, int id) {
  std::vector<int>* list = OwnedList(kind);
  if (!list) return;
  // The size is compared afterwards to see whether the id was new; an id already owned is neither
  // saved nor counted as a change.
  std::size_t before = list->size();
  if (std::find(list->begin(), list->end(), id) == list->end()) {
    auto table = packageType2InfoDic.find(kind);
    if (table != packageType2InfoDic.end()) {
      auto item = table->second.find(id);
      if (item != table->second.end()) item->second->isOwned = true;
    }
    // The id is added even when the tables do not know it, but ReadIdList would leave such an id
    // out at the next start.
    list->push_back(id);
  }
  if (list->size() > before) {
    SaveIdList(kind, *list);
    SaveChanged();
  }
}

void GamePlayData::AddOwnedWeaponId(int id) { AddOwnedId(PackageItemType::Weapon, id); }
void GamePlayData::AddOwnedBulletId(int id) { AddOwnedId(PackageItemType::Bullet, id); }

// Goes by the owned lists and not by the item's isOwned flag, so it also answers correctly for a
// copy of an item.
bool GamePlayData::isOwned(const PackageItemInfo& item) const {
  const std::vector<int>* list = OwnedList(item.packageType);
  return list && std::find(list->begin(), list->end(), item.itemId) != list->end();
}

bool GamePlayData::isEquiped(const PackageItemInfo& item) const {
  switch (item.packageType) {
    case PackageItemType::Weapon: return _currentEquipWeaponId == item.itemId;
    case PackageItemType::Bullet: return _currentEquipBulletId == item.itemId;
    case PackageItemType::SniperScope: return _currentEquipScopeId == item.itemId;
    default: return false;
  }
}

void GamePlayData::SetEquip(PackageItemType kind, int id) {
  // Points at the field for the kind. Whatever is neither weapon nor bullet lands on the scope, so
  // pass just the three equipment kinds.
  int* field = kind == PackageItemType::Weapon   ? &_currentEquipWeaponId
               : kind == PackageItemType::Bullet ? &_currentEquipBulletId
                                                 : &_currentEquipScopeId;
  int old = *field;
  auto table = packageType2InfoDic.find(kind);
  // An id missing from the table falls back to 1. Before the tables are loaded that applies to
  // every id, which is one reason to load the configuration before the save.
  int newId = table != packageType2InfoDic.end() && table->second.count(id) ? id : 1;
  *field = newId;
  // The test uses the id asked for, not the one chosen: with 2 equipped, an unknown 99 becomes 1
  // and goes on to raise the event and store the 1.
  if (id == old) return;
  const char* event = kind == PackageItemType::Weapon   ? EventStringEnum::OnSelectedWeaponChanged
                      : kind == PackageItemType::Bullet ? EventStringEnum::OnSelectedBulletChanged
                                                        : EventStringEnum::OnSelectedScopeChanged;
  Bus().TriggerEvent(event, newId, false);
  ArchiveData::GetInstance().SetCurrentPackageItemId(kind, newId);
  (kind == PackageItemType::Weapon   ? cloudSaveDataClass.WeaponId
   : kind == PackageItemType::Bullet ? cloudSaveDataClass.BulletId
                                     : cloudSaveDataClass.ScopeId) = newId;
  SaveChanged();
}

void GamePlayData::SetCurrentEquipWeaponId(int id) { SetEquip(PackageItemType::Weapon, id); }
void GamePlayData::SetCurrentEquipBulletId(int id) { SetEquip(PackageItemType::Bullet, id); }
void GamePlayData::SetCurrentEquipScopeID(int id) { SetEquip(PackageItemType::SniperScope, id); }

// Swaps the equipped item of each kind for its upgrade: the old id leaves the owned list, and the
// new one is equipped and added. An id of 0 means no upgrade for that kind.
void GamePlayData::UpgradePackageId(int weaponId, int scopeId, int bulletId) {
  const std::pair<PackageItemType, int> upgrades[] = {
      {PackageItemType::Weapon, weaponId}, {PackageItemType::SniperScope, scopeId}, {PackageItemType::Bullet, bulletId}};
  for (auto [kind, id] : upgrades) {
    auto table = packageType2InfoDic.find(kind);
    // Checking the table here guarantees that SetEquip does not fall back to 1 and that at() below
    // does not throw.
    if (id == 0 || table == packageType2InfoDic.end() || !table->second.count(id)) continue;
    std::vector<int>& owned = *OwnedList(kind);
    // Read before SetEquip runs, since that call overwrites the field and the old id would be
    // lost.
    int current = kind == PackageItemType::Weapon   ? _currentEquipWeaponId
                  : kind == PackageItemType::Bullet ? _currentEquipBulletId
                                                    : _currentEquipScopeId;
    owned.erase(std::remove(owned.begin(), owned.end(), current), owned.end());
    if (auto it = table->second.find(current); it != table->second.end()) it->second->isOwned = false;
    SetEquip(kind, id);
    // Comes after the old item's flag is cleared, so an upgrade to the id already equipped still
    // ends up as owned.
    table->second.at(id)->isOwned = true;
    owned.push_back(id);
  }
}

// Looks the item up by position, not by id: id 3 returns the third row. The rows therefore have to
// hold ids 1, 2, 3 and so on in that order; ids outside the list give null.
std::shared_ptr<PackageItemInfo> GamePlayData::GetPackageItemInfoByTypeAndId(PackageItemType kind, int id) const {
  auto it = packType2PackaItemInfo.find(kind);
  if (it == packType2PackaItemInfo.end() || id < 1 || std::size_t(id) > it->second.size()) return nullptr;
  return it->second[std::size_t(id - 1)];
}

// Walks the running total of weights until it reaches r. With weights 5, 3 and 2, r from 1 to 5
// picks the first item, 6 to 8 the second, 9 and 10 the third. An item of weight 0 is not picked
// for r of 1 or more. An r beyond the total returns id 1.
int GamePlayData::PickPackageItemId(const PackageItemList& list, int r) {
  int total = 0;
  for (const auto& item : list) {
    total += item->computerWeight;
    if (total >= r) return item->itemId;
  }
  return 1;
}

int GamePlayData::GetPackageItemId(const PackageItemList& list) const {
  int sum = 0;
  for (const auto& item : list) sum += item->computerWeight;
  // A sum of 0 or 1 leaves no range to draw from, so r is fixed at 1. An empty list ends here as
  // well and yields id 1.
  int r = sum <= 1 ? 1 : engine::Random::Range(1, sum);
  return PickPackageItemId(list, r);
}

// Collects the weapons and then the bullets the player does not own; scopes are left out. The
// entries are the tables' own objects, not copies, and the list is empty when nothing is left or
// nothing is loaded.
PackageItemList GamePlayData::TryWeaponDictionary() const {
  PackageItemList list;
  for (PackageItemType kind : {PackageItemType::Weapon, PackageItemType::Bullet}) {
    auto it = packType2PackaItemInfo.find(kind);
    if (it == packType2PackaItemInfo.end()) continue;
    for (const auto& item : it->second)
      if (!isOwned(*item)) list.push_back(item);
  }
  return list;
}

ComputerPlayerInfo GamePlayData::GetComputerInfo() const {
  // The fixed opponent stands in when no names are loaded; without it the draw below would index
  // into an empty list.
  if (computerInfoList.empty()) return {"Q_X_Y", "CN"};
  return computerInfoList[std::size_t(engine::Random::Range(0, int(computerInfoList.size())))];
}

// ===================== level progress =====================

void GamePlayData::SetCurrentSingleLevel(int level) {
  int count = int(level2LevelInfo.size());
  const int old = _currentSingleLevel;
  // Capped at the number of levels: with 50 levels, 51 becomes 50. With no table loaded the cap is
  // 0, so the levels have to be loaded first. There is no lower limit.
  _currentSingleLevel = level > count ? count : level;
  // Unlike the balance setters, this one writes the settings and the mirror even for an unchanged
  // level; the comparison decides only about the data version.
  ArchiveData::GetInstance().SetLocalLevelIndex(_currentSingleLevel);
  cloudSaveDataClass.SingleLevelNum = _currentSingleLevel;
  if (_currentSingleLevel != old) SaveChanged();
}

int GamePlayData::NextTargetLevelIndex() const {
  // On the last level the index stays where it is: with 50 levels, 49 gives 50 and 50 gives 50.
  int next = _targetLocalLevelIndex + 1;
  return next <= int(level2LevelInfo.size()) ? next : _targetLocalLevelIndex;
}

void GamePlayData::SetSingleLevelStarState(const std::string& text) {
  // Compared before the assignment, which would make both texts equal. The parsed
  // SingleLevelStarTypeList is not touched here, so CheckOutLevelStar has to follow to bring it in
  // line.
  const bool changed = text != _singleLevelStarState;
  _singleLevelStarState = text;
  ArchiveData::GetInstance().SetSingleLevelStarState(text);
  cloudSaveDataClass.SingleLevelStarString = text;
  if (changed) SaveChanged();
}

// Rebuilds the medal list from the stored text and sets the current level to one past the last
// medal: "1_3_2" gives three medals and level 4. Zeros and unreadable pieces are dropped and later
// medals move up, so "1_0_2" gives {1,2} and level 3. An empty text gives level 1.
void GamePlayData::CheckOutLevelStar() {
  SingleLevelStarTypeList.clear();
  for (auto piece : Split(_singleLevelStarState, '_')) {
    auto medal = ParseNumber<int>(piece);
    if (medal && *medal != 0) SingleLevelStarTypeList.push_back(*medal);
  }
  SetCurrentSingleLevel(int(SingleLevelStarTypeList.size()) + 1);
}

namespace {
const char* MedalName(SingleLevelRecordType type) {
  switch (type) {
    case SingleLevelRecordType::Gold: return "Gold";
    case SingleLevelRecordType::Silver: return "Silver";
    case SingleLevelRecordType::Bronze: return "Bronze";
    default: return "Null";
  }
}
}  // namespace

void GamePlayData::UpdateSingleLevelStarState(int level, SingleLevelRecordType type) {
  engine::Log::Info("levelInde     " + std::to_string(level) + "       " + MedalName(type));
  if (level < 1) {
    engine::Log::Error("UpdateSingleLevelStarState: there is no level " + std::to_string(level));
    return;
  }
  // Parses the stored text first, so the comparison below works on the saved medals and not on an
  // outdated list.
  CheckOutLevelStar();
  engine::Log::Info("levelInde     " + std::to_string(SingleLevelStarTypeList.size()) + "       " + MedalName(type));
  bool changed = false;
  if (int(SingleLevelStarTypeList.size()) < level) {
    // Adds one medal at the end however far ahead the level is. Position and level number
    // therefore agree only when levels are finished in order: with three medals, level 4 becomes
    // the fourth.
    SingleLevelStarTypeList.push_back(int(type));
    changed = true;
  } else {
    int& medal = SingleLevelStarTypeList[std::size_t(level - 1)];
    // A lower number is the better medal: a stored 3 is replaced by 2, while a stored 2 stays when
    // 3 is earned. Replaying a level cannot make its medal worse.
    if (int(type) < medal) {
      medal = int(type);
      changed = true;
    }
  }
  std::string text = JoinIds(SingleLevelStarTypeList, "_");
  engine::Log::Info("star     " + text);
  if (changed) {
    SetSingleLevelStarState(text);
    // Parsing again after the save moves the current level on: a fourth medal makes it 5, if there
    // is such a level.
    CheckOutLevelStar();
  }
}

// ===================== the save =====================

void GamePlayData::ReadCurrentPlayerInfo() {
  // Sends the stored values through the setters, so that limits apply (a negative balance becomes
  // 0, unknown equipment becomes 1) and listeners hear of the changes. It should run under a
  // ReadingSave, or the load itself would raise the data version.
  ArchiveData& archive = ArchiveData::GetInstance();
  SetCurrentCoinNum(archive.GetCurrentCoinNum());
  SetCurrentDiamondNum(archive.GetCurrentDiamonNum());
  SetCurrentSingleLevel(archive.GetLocalLevelIndex());
  engine::Log::Info(archive.GetSingleLevelStarState());
  SetSingleLevelStarState(archive.GetSingleLevelStarState());
  SetCurrentEquipWeaponId(archive.GetCurrentPackageItmeId(PackageItemType::Weapon));
  SetCurrentEquipBulletId(archive.GetCurrentPackageItmeId(PackageItemType::Bullet));
  SetCurrentEquipScopeID(archive.GetCurrentPackageItmeId(PackageItemType::SniperScope));
  SetNoWindPropNum(archive.GetCurrentNoWindPropNum());
  SetAddBulletPropNum(archive.GetCurrentAddBulletPropNum());
  SetNetworkPlayNum(archive.GetNetworkPlayNum());
  SetNetworkWinNum(archive.GetNetworkWinNum());
  SetIsNoAds(archive.GetIsNoAdsInGame() == 1);
  SetIsBuyGiftBox(archive.GetIsBuyGiftBox() != 0);
}

void GamePlayData::ReadOwnedPackageIDList() {
  // Needs the equipment tables, since ReadIdList drops ids it cannot find there. Scopes have no
  // stored list to read.
  ReadIdList(ArchiveData::GetInstance().GetOwnWeaponIdList(), ownedWeaponIDList, PackageItemType::Weapon);
  ReadIdList(ArchiveData::GetInstance().GetOwnBulletIdList(), ownedBulletIDList, PackageItemType::Bullet);
}

void GamePlayData::ReadDataFromLocalOrCloud(bool isCloud) {
  if (isCloud) {
    // The guard ends with its branch, before DataReadFinished is called below, so changes made in
    // response to that call count as real ones again.
    ReadingSave reading(readingSave_);
    ApplyCloudSave();
  } else {
    ReadingSave reading(readingSave_);
    ReadCurrentPlayerInfo();
    ReadOwnedPackageIDList();
    // Runs after the star text has been read; the level it derives from the medals replaces the
    // stored level set a moment earlier.
    CheckOutLevelStar();
    // The mirror holds every value read, also those the setters found unchanged.
    ArchiveData& archive = ArchiveData::GetInstance();
    CloudSavedData& record = cloudSaveDataClass;
    record.CoinNum = _curremtCoinNum;
    record.DiamondNum = _currentDiamondNum;
    record.SingleLevelNum = _currentSingleLevel;
    record.SingleLevelStarString = _singleLevelStarState;
    record.NoWindPropNum = _noWindPropNum;
    record.AddBulletPropNum = _addBulletPropNum;
    record.WeaponId = _currentEquipWeaponId;
    record.BulletId = _currentEquipBulletId;
    record.ScopeId = _currentEquipScopeId;
    // The id texts are taken as stored, not rebuilt from the parsed lists, so ids that ReadIdList
    // skipped remain in the mirror.
    record.OwnWeaponIdList = archive.GetOwnWeaponIdList();
    record.OwnBulletIdList = archive.GetOwnBulletIdList();
    record.networkPlayTimes = _networkPlayNum;
    record.networkWinTimes = _networkWinNum;
    record.IsBuyGiftBox = archive.GetIsBuyGiftBox();
    record.IsNoAdsInGame = archive.GetIsNoAdsInGame();
  }
  StartupLink::DataReadFinished();
}

// Adds the purchases in local to the state left by a cloud save, so it must run after
// ApplyCloudSave. With "1,4" in local and "1,2" applied, the owned ids become 1, 2 and 4. Returns
// whether the result holds something that applied lacks. Ad removal and the gift box can be
// switched on here but not off.
bool GamePlayData::KeepPurchases(const CloudSavedData& local, const CloudSavedData& applied) {
  {
    // Keeps the setters in this block from raising the version one by one; the single SaveChanged
    // after the block does it for them all.
    ReadingSave reading(readingSave_);
    ReadIdList(local.OwnWeaponIdList, ownedWeaponIDList, PackageItemType::Weapon);
    ReadIdList(local.OwnBulletIdList, ownedBulletIDList, PackageItemType::Bullet);
    SaveIdList(PackageItemType::Weapon, ownedWeaponIDList);
    SaveIdList(PackageItemType::Bullet, ownedBulletIDList);
    if (local.IsNoAdsInGame == 1) NoAdsInGame();
    if (local.IsBuyGiftBox != 0) SetIsBuyGiftBox(true);
  }
  // Sorted and without repeats, "2,1,1" equals "1,2", so a different order or a duplicate is not
  // taken for a new purchase.
  auto ids = [](const std::string& text) {
    std::vector<int> list;
    for (auto piece : Split(text, ','))
      if (auto id = ParseNumber<int>(piece)) list.push_back(*id);
    std::sort(list.begin(), list.end());
    list.erase(std::unique(list.begin(), list.end()), list.end());
    return list;
  };
  const CloudSavedData& now = cloudSaveDataClass;
  bool added = ids(now.OwnWeaponIdList) != ids(applied.OwnWeaponIdList) ||
               ids(now.OwnBulletIdList) != ids(applied.OwnBulletIdList) ||
               now.IsNoAdsInGame != applied.IsNoAdsInGame || now.IsBuyGiftBox != applied.IsBuyGiftBox;
  // Has to stand outside the block above: under the guard it would not raise the data version, and
  // the merged purchases would not count as newer.
  if (added) SaveChanged();
  return added;
}

void GamePlayData::ApplyCloudSave() {
  // A copy, not a reference, because the setters below write to cloudSaveDataClass while its
  // values are still being read. SetCurrentSingleLevel, for one, replaces SingleLevelNum at once.
  // The caller must have put the cloud record there beforehand.
  const CloudSavedData record = cloudSaveDataClass;
  SetIsOffline(false);
  SetCurrentSingleLevel(record.SingleLevelNum);
  SetSingleLevelStarState(record.SingleLevelStarString);
  SetCurrentEquipWeaponId(record.WeaponId);
  SetCurrentEquipBulletId(record.BulletId);
  SetCurrentEquipScopeID(record.ScopeId);
  // The cloud copy won, so its balances replace the local ones (adding them would count a
  // balance twice when a local read came first in this run).
  SetCurrentCoinNum(record.CoinNum);
  SetCurrentDiamondNum(record.DiamondNum);
  SetNetworkPlayNum(record.networkPlayTimes);
  SetNetworkWinNum(record.networkWinTimes);
  SetNoWindPropNum(record.NoWindPropNum);
  SetAddBulletPropNum(record.AddBulletPropNum);
  SetIsNoAds(record.IsNoAdsInGame == 1);
  SetIsBuyGiftBox(record.IsBuyGiftBox == 1);
  // Has to follow SetSingleLevelStarState: it parses that text and replaces the level set above
  // with the number of medals plus one, within the level count.
  CheckOutLevelStar();
  // The cloud's ids join those already in the lists, so items read earlier in this run stay owned,
  // unlike the balances, which are replaced. SaveIdList then writes the combined lists to the
  // mirror and the settings.
  ReadIdList(record.OwnWeaponIdList, ownedWeaponIDList, PackageItemType::Weapon);
  ReadIdList(record.OwnBulletIdList, ownedBulletIDList, PackageItemType::Bullet);
  SaveIdList(PackageItemType::Weapon, ownedWeaponIDList);
  SaveIdList(PackageItemType::Bullet, ownedBulletIDList);

  // The stored settings follow the cloud in full: a setter that found its value unchanged wrote
  // nothing, and the ad removal has no setter that stores it.
  ArchiveData& archive = ArchiveData::GetInstance();
  archive.SetCurrentCoinNum(_curremtCoinNum);
  archive.SetCurrentDiamonNum(_currentDiamondNum);
  archive.SetCurrentNoWindPropNum(_noWindPropNum);
  archive.SetCurrentAddbulletPropNum(_addBulletPropNum);
  archive.SetNetworkPlayNum(_networkPlayNum);
  archive.SetNetworkWinNum(_networkWinNum);
  archive.SetCurrentPackageItemId(PackageItemType::Weapon, _currentEquipWeaponId);
  archive.SetCurrentPackageItemId(PackageItemType::Bullet, _currentEquipBulletId);
  archive.SetCurrentPackageItemId(PackageItemType::SniperScope, _currentEquipScopeId);
  archive.SetIsBuyGiftBox(_isBuyGiftBox ? 1 : 0);
  // Reduced to 0 or 1, so any other number in the record counts as ads not removed, here and in
  // the mirror.
  archive.SetIsNoAdsInGame(record.IsNoAdsInGame == 1 ? 1 : 0);
  cloudSaveDataClass.IsNoAdsInGame = record.IsNoAdsInGame == 1 ? 1 : 0;

  // The local levels have just been replaced by the cloud's, so a pending upload of them is
  // withdrawn; values other than 1 are left as they are.
  if (archive.GetIsNeedUploadSingleLevelData() == 1) archive.SetIsNeedUploadSingleLevelData(-1);
  // Raised last, when the model, settings and mirror agree, so listeners that read them see the
  // finished state.
  Bus().TriggerEvent(EventStringEnum::OnPlayerOffLine);
}
