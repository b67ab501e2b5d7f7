#pragma once
#include <string>

/// The player's save as it is kept in the cloud beside its "Version"; the data model's setters
/// keep this mirror up to date.
struct CloudSavedData {
  int CoinNum = 0;
  int DiamondNum = 0;
  int SingleLevelNum = 1;
  std::string SingleLevelStarString;
  int NoWindPropNum = 2;
  int AddBulletPropNum = 2;
  int WeaponId = 1;
  int BulletId = 1;
  int ScopeId = 1;
  std::string OwnWeaponIdList = "1";
  std::string OwnBulletIdList = "1";
  int networkPlayTimes = 0;
  int networkWinTimes = 0;
  int IsBuyGiftBox = 0;
  int IsNoAdsInGame = 0;
};
