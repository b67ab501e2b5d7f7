#pragma once
// The one app-wide model: configuration content, the player's saved state, run-time flags and the
// per-game state rounds, duels and challenges share between scenes. Every change of a saved value
// goes through a setter or adding method here, which applies the value's limit, writes the stored
// setting, raises the change event (balances, props, equipment, gift box) and copies the value
// into the cloud save mirror.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/ClassicLevelInfo.h"
#include "data/CloudSavedData.h"
#include "data/ComputerPlayerInfo.h"
#include "data/CountryCodeInfo.h"
#include "data/GameLanguage.h"
#include "data/GameLittleTips.h"
#include "data/GameMode.h"
#include "data/LocalGameLevelInfo.h"
#include "data/LuckDrawInfo.h"
#include "data/PackageItemInfo.h"
#include "data/ShopBeSoldType.h"
#include "data/ShopItemInfo.h"
#include "data/SingleLevelRecordType.h"
#include "data/StringTranslate.h"
#include "platform/engine/Object.h"
#include "social/Profile.h"

class DbConnection;
class MatchSummary;
class PlayerData;
class ChallengeData;
class MatchPlayerInfo;
class NetworkMatchPlayerInfo;
class LocalPlayer;
namespace engine {
class Sprite;
}

using PackageItemList = std::vector<std::shared_ptr<PackageItemInfo>>;

class GamePlayData {
 public:
  /// The model, created on first use.
  static GamePlayData& Instance();

  // ---- configuration content ----
  /// The open database connection while the tables are read.
  DbConnection* dbLoadManager = nullptr;
  bool isLoadData = false;
  std::map<int, LocalGameLevelInfo> level2LevelInfo;
  std::map<PackageItemType, PackageItemList> packType2PackaItemInfo;
  std::map<PackageItemType, std::map<int, std::shared_ptr<PackageItemInfo>>> packageType2InfoDic;
  std::map<ShopBeSoldType, std::vector<std::shared_ptr<ShopItemInfo>>> shopBeSoldType2ShopItemInfoDic;
  std::vector<ComputerPlayerInfo> computerInfoList;
  std::vector<ClassicLevelInfo> classicLevelInfoList;
  std::vector<LuckDrawInfo> _luckDrawDailyInfoList;
  std::vector<LuckDrawInfo> _luckDrawLowerSpentInfoList;
  std::vector<GameLittleTips> littleTipsList;
  std::map<std::string, CountryCodeInfo> countryCodeDic;
  std::vector<std::string> ownedCountryLeaderboardCountryList;
  std::map<int, StringTranslate> StringTranslateDic;
  std::map<int, std::string> googleImgToUrlDict;

  /// The host of the built-in avatar pictures (plain http, as the avatar cache expects).
  static constexpr const char* AvatarImageHost = "http://avatars.longshot.invalid";

  /// Loader step 0: reads every table once per run, then advances the loader. Throws on a data
  /// fault (the database component catches it and stops start-up).
  void InitConfigData();
  void LoadLocalGameLevelInfo();
  void LoadPackageInfo();
  void LoadShopDataInfo();
  void LoadAIPlayerNameInfo();
  void LoadClassicLevelInfo();
  void LoadLuckDrawInfo();
  void LoadGameLittleTips();
  void LoadCountryCodeInfo();
  void LoadStringTranslate();
  void AddGoogleImgToUrl();
  /// A lucky-draw slot's weight: the probability in single precision, times 10, truncated.
  /// Throws std::runtime_error for a damaged probability (not below 1e8 in size).
  static int LuckDrawWeight(double probability);

  /// The built-in avatar address numbered 1 to 30; empty for any other number.
  std::string GetAvatarUrl(int index) const;
  int GetAvatarCount() const { return int(googleImgToUrlDict.size()); }
  int GetDisplayHeadIconLength() const { return 30; }
  /// The lowest avatar number whose address is `url`; 0 when none is.
  int GetAvatarIndex(const std::string& url) const;
  /// The same for the built-in addresses alone, whether or not the tables are read yet.
  static int BuiltInAvatarNumber(const std::string& url);

  // ---- balances, props and counters ----
  int CurrentCoinNum() const { return _curremtCoinNum; }
  int GetCurrentCoinNum() const { return _curremtCoinNum; }
  void SetCurrentCoinNum(int value);
  /// Adds a signed amount (never below 0) and raises the save version.
  void AddCoinNum(int amount, int source = 0);
  int CurrentDiamondNum() const { return _currentDiamondNum; }
  int GetCurrentDiamondNum() const { return _currentDiamondNum; }
  void SetCurrentDiamondNum(int value);
  void AddDiamondNum(int amount, int source = 0);
  void AddWatchAdsReward() { AddCoinNum(watchAdsRewardNum, 0); }
  void AddEachHourRewardCoin() { AddCoinNum(watchAdsRewardNum, 0); }
  void AddWatchAdsNum(int /*index*/) {}
  void SetWatchAdsRewardNum(int amount) { watchAdsRewardNum = amount; }
  int GetWatchAdsRewardNum() const { return watchAdsRewardNum; }
  int NoWindPropNum() const { return _noWindPropNum; }
  void SetNoWindPropNum(int value);
  int AddBulletPropNum() const { return _addBulletPropNum; }
  void SetAddBulletPropNum(int value);
  int NetworkPlayNum() const { return _networkPlayNum; }
  void SetNetworkPlayNum(int value);
  int NetworkWinNum() const { return _networkWinNum; }
  void SetNetworkWinNum(int value);
  /// One more duel played; `isWin` is 1 for a won duel.
  void AddNetWorkPlayTime(int isWin);
  int SelfGlobalRank() const { return _selfGlobalRank; }
  void SetSelfGlobalRank(int rank) { _selfGlobalRank = rank < 0 ? 0 : rank; }
  int SelfCountryRank() const { return _selfCountryRank; }
  void SetSelfCountryRank(int rank) { _selfCountryRank = rank < 0 ? 0 : rank; }

  // ---- flags and modes ----
  bool IsOffline() const { return _isOffline; }
  void SetIsOffline(bool offline) { _isOffline = offline; }
  /// The online features are unlocked (stored current level above 5).
  bool canLoginFirebase() const { return _currentSingleLevel > 5; }
  void SetGameMode(GameMode mode);
  GameMode GetGameMode() const { return gameMode; }
  bool IsBuyGiftBox() const { return _isBuyGiftBox; }
  void SetIsBuyGiftBox(bool bought);
  bool IsCanShowGiftBoxToday();
  bool IsCanShowSignIn();
  bool IsNoAds() const { return isnoads; }
  void SetIsNoAds(bool on) { isnoads = on; }
  /// The ad removal was bought.
  void NoAdsInGame();
  /// Pacing of interstitials after single-player levels: every 2 plays below level 10, every play from it.
  bool GetSingleLevelIsShowAds();
  /// Pacing of interstitials after matches: a random gap of 2 or 3 plays.
  bool IsCanShowInternalVideo();
  /// Whether to offer the rating window: not rated yet, and at least 3 plays since it was offered.
  bool IsCanRatePlane();
  void ClearMatchPlayerInfo();
  /// The duel opponent; a default one is made (and kept) when there is none, so never none.
  std::shared_ptr<NetworkMatchPlayerInfo> GetNetworkMatchEnemyPlayerInfo();
  void SetSelfMatchPlayerInfo(std::shared_ptr<MatchPlayerInfo> info) { matchSelfPlayerInfo = std::move(info); }
  std::shared_ptr<MatchPlayerInfo> GetSelfMatchPlayerInfo() const { return matchSelfPlayerInfo; }
  /// Appends a finished round's points to the player's own match record.
  void AddSelfScore(int score);

  // ---- challenges ----
  /// A joined challenge is being played on `levelIndex`.
  bool IsInChallenge(int levelIndex) const;
  /// After a challenge level: keeps and commits the encoded score when it beats the stored best.
  void CommitChallengeScoreAfterPlay(int score, double time, int levelIndex);
  /// The challenge value of a level result: points, plus 1 - time/1000 as a tie-break for a
  /// scoring result under 1000 s, rounded to 6 decimals.
  static double ChallengeScoreValue(int score, double time);
  void ResetChallengeData() { challengeData.reset(); }
  /// A challenge opened by a link or a list (not joined yet): its summary, who challenged, and the
  /// level from the match name ("level-" + n; -1 when the name does not give one).
  void InitChallengeData(std::shared_ptr<MatchSummary> matchSummaryDataVal, const std::string& challengerVal);
  /// The challenge is joined: its level counts for the match from now on.
  std::shared_ptr<ChallengeData> JoinCurrChallenge(std::shared_ptr<PlayerData> playerData);
  /// The current challenge record, made empty when there is none.
  std::shared_ptr<ChallengeData> GetChallengeData();
  /// The level of a match name "level-n": n when the name splits at "-" into exactly two parts
  /// and the second is a whole number; -1 otherwise.
  static int ChallengeLevelOf(const std::string& matchName);

  // ---- profile ----
  Profile GetSelfPlayerInfo();
  /// The device's own profile, the same on every call: "Player" + a number from 1000 to 9998 drawn
  /// from the device id's hash, the built-in avatar of that number, the device's region. The
  /// profile module stores the same one as a player's first cloud profile.
  Profile DefaultProfile() const;
  std::string GetDisplayName() { return GetSelfPlayerInfo().DisplayName; }
  void SetDisplayName(const std::string& name);
  int GetDisplayHeadIconIndex() { return GetAvatarIndex(GetSelfPlayerInfo().AvatarUrl); }
  void SetDisplayHeadIconIndex(int index);

  // ---- items and equipment ----
  void ReadIdList(const std::string& text, std::vector<int>& list, PackageItemType kind);
  void SaveIdList(PackageItemType kind, const std::vector<int>& list);
  void AddOwnedWeaponId(int id);
  void AddOwnedBulletId(int id);
  bool isOwned(const PackageItemInfo& item) const;
  bool isEquiped(const PackageItemInfo& item) const;
  int CurrentEquipWeaponId() const { return _currentEquipWeaponId; }
  void SetCurrentEquipWeaponId(int id);
  int CurrentEquipBulletId() const { return _currentEquipBulletId; }
  void SetCurrentEquipBulletId(int id);
  int CurrentEquipScopeID() const { return _currentEquipScopeId; }
  void SetCurrentEquipScopeID(int id);
  void UpgradePackageId(int weaponId, int scopeId, int bulletId);
  /// The record at position id - 1 of the kind's list; none outside the list.
  std::shared_ptr<PackageItemInfo> GetPackageItemInfoByTypeAndId(PackageItemType kind, int id) const;
  /// The id of one item picked at random by weight.
  int GetPackageItemId(const PackageItemList& list) const;
  /// The pick for a given draw r (1 <= r < sum of weights).
  static int PickPackageItemId(const PackageItemList& list, int r);
  PackageItemList TryWeaponDictionary() const;
  ComputerPlayerInfo GetComputerInfo() const;

  // ---- level progress ----
  /// The current level; a stored value below 2 reads as 1.
  int CurrentSingleLevel() const { return _currentSingleLevel < 2 ? 1 : _currentSingleLevel; }
  void SetCurrentSingleLevel(int level);
  int TargetLocalLevelIndex() const { return _targetLocalLevelIndex; }
  void SetTargetLocalLevelIndex(int level) { _targetLocalLevelIndex = level; }
  int NextTargetLevelIndex() const;
  int TotalSingleLevel() const { return _totalSingleLevel; }
  void SetTotalSingleLevel(int count) { _totalSingleLevel = count; }
  const std::string& SingleLevelStarState() const { return _singleLevelStarState; }
  void SetSingleLevelStarState(const std::string& text);
  void CheckOutLevelStar();
  void UpdateSingleLevelStarState(int level, SingleLevelRecordType type);

  // ---- the save ----
  /// Fills the model from the stored settings (false) or from the cloud save record (true),
  /// then advances the loader.
  void ReadDataFromLocalOrCloud(bool isCloud);
  void ReadCurrentPlayerInfo();
  void ReadOwnedPackageIDList();
  /// After a cloud save was applied over `local` (this device's save as it was): what this device
  /// had paid for stays, the owned items, the ad removal and the gift box. True, with the save
  /// version raised, when the model now holds more than `applied` did.
  bool KeepPurchases(const CloudSavedData& local, const CloudSavedData& applied);
  void SetCloudSaveData(const CloudSavedData& data) { cloudSaveDataClass = data; }
  const CloudSavedData& GetCloudSaveData() const { return cloudSaveDataClass; }

  std::vector<int> SingleLevelStarTypeList;
  std::vector<int> ownedWeaponIDList;
  std::vector<int> ownedBulletIDList;
  std::vector<int> ownedScopeIDList;
  CloudSavedData cloudSaveDataClass;

  // ---- run-time flags ----
  bool IsRecollectInternet = false;
  bool IsNetworkPlayerLeavedTheGame = false;
  bool IsInAutoMatchPlane = false;
  bool IsHasCountryLeaderboard = true;
  bool isSingleModeLeave = false;
  bool isGoNextLevel = false;
  bool networkToNext = false;
  bool isBackFromChallenge = false;
  std::shared_ptr<MatchSummary> backChallengeMatch;
  bool IsSettlementLeaveShowAds = false;

  // ---- per-game state ----
  GameMode gameMode = GameMode::Unknown;
  ClassicLevelInfo currentClassicLevelInfo;
  int SelfOneBulletShootScore = 0;
  int selfCurrentRoundScore = 0;
  int otherCurrentRoundScore = 0;
  std::map<int, std::vector<int>> roundScoreDict;
  int selfCupNum = 0;
  int netWorkCupNum = 0;
  int roundNum = 0;
  std::shared_ptr<NetworkMatchPlayerInfo> matchNetworkPlayerInfo;
  std::shared_ptr<MatchPlayerInfo> matchSelfPlayerInfo;

  // ---- the round's pieces (level scene) ----
  /// The rigs of the running level scene; cleared when its round controller goes.
  engine::Ref<LocalPlayer> selfLocalPlayer;
  engine::Ref<LocalPlayer> networkPlayer;
  /// Empties the duel's round table and its round counter (a new round controller).
  void ClearSettlement();
  /// Appends a finished round's pair [player, opponent] under the next round number.
  void AddSettlementRoundScore(int selfScore, int networkScore);
  /// Recounts both sides' cups from the round table and returns the player's (true) or the
  /// opponent's round wins. Rounds 1-3 go by points (a draw is a cup each, no win); a later round
  /// (the tie-break) goes by distance: a side without a shot (negative) loses, the player checked
  /// first; the nearer shot wins without a cup; equal distances give nothing.
  int GetWinNum(bool isSelf);
  /// A tie-break round is due: three rounds played and the cups level.
  bool GetIsNeedBattleRound();
  /// The duel is decided: after a tie-break, two wins ahead, or three rounds with cups apart.
  bool GetIsGameEnd();
  /// A won duel pays back twice the stake; a lost one nothing.
  void BattleAddReward(bool isSelfWin);
  /// The entry cost of the current classic level.
  int netCurrentLevelCostNum() const { return currentClassicLevelInfo.costNum; }
  /// Stores the opponent's avatar when there is an opponent record.
  void UpdateNetworkMatchPlayerHeadSprite(engine::Sprite* sprite);

  int ballonAddScore = 5;
  int sacuerAddScore_Circle = 3;
  int sacuerAddScoree = 15;
  int fruitAddScore = 8;
  int beerAddScore = 5;
  int animalHeadAddScore = 15;
  int animalBodyAddScore = 30;
  int peopleAddScore = -10;

  int MiddleSingleLevel = 10;
  int MaxThanTargetLevelPlayTimes = 1;
  int MInThanTargetLevelPlayTimes = 2;
  int LastShowPlayTimes = 0;
  int InGamePlayTimes = 0;
  int lastShowAdsNum = 0;
  int MatchMinNumShowAds = 2;
  int MatchMaxNumShowAds = 4;
  int lastShowRatePlane = 0;
  bool isLocalPlayerRateUs = false;

  std::shared_ptr<ChallengeData> challengeData;
  static constexpr int challengeDurationInMins = 1440;
  static constexpr int minRetryRemainInMins = 1;
  static constexpr int challengeMaxPlayers = -1;
  static constexpr const char* matchNamePrefix = "level-";
  static constexpr const char* onlineMatchNamePrefix = "Match_Bet_";
  static constexpr const char* matchUrlPrefix = "https://longshot.invalid/invite/";

  bool isHadShowGiftBox = false;
  bool isShowSignIn = false;
  int watchAdsRewardNum = 500;
  GameLanguage gameLanguage = GameLanguage::English;

 private:
  GamePlayData() = default;
  friend struct GamePlayDataReset;
  void AddOwnedId(PackageItemType kind, int id);
  std::vector<int>* OwnedList(PackageItemType kind);
  const std::vector<int>* OwnedList(PackageItemType kind) const;
  void SetEquip(PackageItemType kind, int id);
  void ApplyCloudSave();
  /// Every change of a value kept in the cloud save raises the save version, unless the save
  /// itself is being read into the model.
  void SaveChanged();
  int readingSave_ = 0;
  int saveChanges_ = 0;

  static std::unique_ptr<GamePlayData> _instance;

  int _curremtCoinNum = 0;
  int _currentDiamondNum = 0;
  int _noWindPropNum = 0;
  int _addBulletPropNum = 0;
  int _networkPlayNum = 0;
  int _networkWinNum = 0;
  bool _isBuyGiftBox = false;
  bool isnoads = false;
  int _currentSingleLevel = 1;
  std::string _singleLevelStarState;
  int _currentEquipWeaponId = 1;
  int _currentEquipBulletId = 1;
  int _currentEquipScopeId = 1;
  int _targetLocalLevelIndex = 1;
  int _totalSingleLevel = 60;
  bool _isOffline = false;
  std::optional<Profile> _selfPlayerInfo;
  int _selfGlobalRank = 0;
  int _selfCountryRank = 0;
};
