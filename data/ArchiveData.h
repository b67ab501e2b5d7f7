#pragma once
// The game's own stored settings: one typed getter and setter per key, each getter returning
// the key's default while the key is absent. Nothing is cached; every call goes to the store.
#include <memory>
#include <string>

#include "data/PackageItemType.h"
#include "data/ShopBeSoldType.h"
#include "platform/engine/DateTime.h"

class ArchiveData {
 public:
  static ArchiveData& GetInstance();

  /// Balances written the first time a balance is read on a fresh install.
  static constexpr int StartCoinNum = 1000;
  static constexpr int StartDiamondNum = 20;

  bool GetMusicIsOn() const;
  void SetMusicIsOn(bool on);
  bool GetSoundIsOn() const;
  void SetSoundIsOn(bool on);
  bool GetMusicAndParticle() const;
  void SetMusicAndParticle(bool on);
  bool GetSoundMusic() const;
  void SetSoundMusic(bool on);
  bool GetGameMusic() const;
  void SetGameMusic(bool on);

  /// Writes the starting balance first when the key is absent.
  int GetCurrentCoinNum();
  void SetCurrentCoinNum(int value);
  int GetCurrentDiamonNum();
  void SetCurrentDiamonNum(int value);

  int GetIsBuyGiftBox() const;
  void SetIsBuyGiftBox(int value);
  int GetIsNoAdsInGame() const;
  void SetIsNoAdsInGame(int value);
  int GetTryWeaponID() const;
  void SetTryWeaponID(int id);
  int GetTryBulletID() const;
  void SetTryBulletID(int id);

  int GetCurrentNoWindPropNum() const;
  /// Stores values below 0 as 0 (the three prop setters alike).
  void SetCurrentNoWindPropNum(int value);
  int GetCurrentAddBulletPropNum() const;
  void SetCurrentAddbulletPropNum(int value);
  int GetCurrentStaminPropNum() const;
  void SetCurrentStaminPropNum(int value);

  /// True when a pack of these goods has been bought once (coins and diamonds only).
  bool GetShopItemFirstBuy(ShopBeSoldType type) const;
  void SetShopItemFirstBuy(ShopBeSoldType type);

  /// Store transactions whose goods were granted, oldest first (comma-separated ids).
  std::string GetGrantedPurchases() const;
  void SetGrantedPurchases(const std::string& ids);

  int GetFirstLevelClickBtnTip() const;
  void SetFirstLevelClickBtnTip(int value);
  int GetFirstChallengeBtnTip() const;
  void SetFirstChallengeBtnTip(int value);
  int GetFirstRewardBtnTip() const;
  /// Writes 1.
  void SetFirstRewardBtnTip();
  void SetIsRateUsFiveStars(int value);

  int GetIsNeedUploadSingleLevelData() const;
  void SetIsNeedUploadSingleLevelData(int value);

  int GetLocalLevelIndex() const;
  void SetLocalLevelIndex(int level);
  std::string GetSingleLevelStarState() const;
  void SetSingleLevelStarState(const std::string& text);
  std::string GetOwnWeaponIdList() const;
  void SetOwnWeaponIdList(const std::string& text);
  std::string GetOwnBulletIdList() const;
  void SetOwnBulletIdList(const std::string& text);

  /// The equipped id of weapons, bullets and scopes (default 1); 1 for other kinds, unread.
  int GetCurrentPackageItmeId(PackageItemType type) const;
  /// Writes the key of weapons, bullets or scopes; other kinds write nothing.
  void SetCurrentPackageItemId(PackageItemType type, int id);

  /// Time stamps: whole seconds of local time since the local reading of 1970-01-01 00:00 UTC.
  void SetGiftServerCoinConvertDate();
  int GetServerGiftCoinConvertDate() const;
  void SetLuckDrawServerCoinConvertDate();
  int GetLuckDrawServerCoinConvertDate() const;
  void SetLastRecieveFreeCoinTimeDate();
  int GetLastRecieveFreeCoinTimeDate() const;

  int GetNetworkWinNum() const;
  /// Stores values below 0 as 0 (both duel counters).
  void SetNetworkWinNum(int value);
  int GetNetworkPlayNum() const;
  void SetNetworkPlayNum(int value);

  int GetClassicLevelIndex() const;
  void SetClassicLevelIndex(int index);
  bool GetRewardBox(int n) const;
  /// Writes 1 for box n.
  void SetRewardBox(int n);

  int GetSignInDayNum() const;
  /// Stores the value limited to 0..7.
  void SetSignInDayNum(int value);

  /// Date texts: the local date-time in the device's general format; the earliest date while absent.
  std::string GetSignInDateTime() const;
  void SetSignInDateTime(engine::DateTime value);
  std::string GetSignInLastShowDateTime() const;
  void SetSignInLastShowDateTime(engine::DateTime value);
  std::string GetSpecialBoxShowDateTime() const;
  void SetSpecialBoxShowDateTime(engine::DateTime value);

  /// True while the tip has not been shown.
  bool GetFaceBookLoginTip() const;
  void SetFaceBookLoginTip();
  /// True while the one-time login reward has not been given.
  bool GetFaceBookLoginSuccess() const;
  void SetFaceBookLoginSuccess();

  bool GetIsAppCanVibrate() const;
  void SetIsAppCanVibrate(bool on);
  bool GetIsRateUs() const;
  /// Writes 1.
  void SetRateUs();
  int GetUnreadMatchUpdate() const;
  void SetUnreadMatchUpdate(int count);

  /// The text form of a stored date (also what an absent date reads as).
  static std::string DateText(engine::DateTime value);
  /// Seconds since the local reading of 1970-01-01 00:00 UTC for a local date-time.
  static int LocalTimeStamp(engine::DateTime local);

 private:
  ArchiveData() = default;
  static std::unique_ptr<ArchiveData> instance;
};
