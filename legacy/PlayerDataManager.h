#pragma once
// The range's wallet, apart from the live game's data: energy (refilled one point every half hour
// of device time), gold, experience, diamonds, battle wins and the day's counters, all kept in the
// stored settings.
#include "platform/engine/Behaviour.h"

class PlayerDataManager : public engine::Behaviour {
 public:
  struct PlayerNewDayData {
    int videoGetGold = 0, videoGetDiamond = 0, videoGetEnergy = 0, videoGetMoves = 0, videoGetSpinWheel = 0;
    int spinWheelCount = 1;
    int completedLevelCount = 0, completedNewLevelCount = 0, getStarCount = 0, rechargeCount = 0;
    int buyDailyDiamondGoods = 1;
  };

  static constexpr int maxEnergy = 5;
  /// Seconds per energy point.
  static constexpr int getEnergyTime = 1800;
  static constexpr int maxVideoGetGoldCount = 10, maxVideoGetDiamondCount = 10, maxVideoGetEnergyCount = 10,
                       maxVideoGetMovesCount = 10;
  static constexpr int maxVideoGetSpinWheelCount = 1;
  static constexpr int GetVideoGoldQuota = 100;
  static constexpr int GetVideoDiamondQuota = 1, GetVideoEnergyQuota = 1, GetVideoMovesQuota = 1, GetVideoSpinWheelQuota = 1;
  static constexpr int BuyFullEnergyDiamondQuota = 10;

  int _energy = 0, _gold = 0, _diamond = 0, _exp = 0, _preWinCount = 0, _winCount = 0;
  PlayerNewDayData _playerNewDayData;

  /// The wallet, made on first use on an object kept across scene loads ("PlayerDataManger") and
  /// read from storage then, so nothing can save an empty wallet over the stored one.
  static PlayerDataManager* inter();
  /// Loads, and starts a new day's counters when the clock says so.
  void Init();
  void Load();
  void Save();

  int energy() const { return _energy; }
  void SetEnergy(int value);
  int gold() const { return _gold; }
  void SetGold(int value);
  int exp() const { return _exp; }
  void SetExp(int value);
  int diamond() const { return _diamond; }
  void SetDiamond(int value);
  int winCount() const { return _winCount; }
  void SetWinCount(int value);
  int preWinCount() const { return _preWinCount; }
  void SetPreWinCount(int value) { _preWinCount = value; }
  const PlayerNewDayData& playerNewDayData() const { return _playerNewDayData; }

  bool isFullEnergy() const { return _energy > maxEnergy - 1; }
  bool canGetGoldForVideo() const { return _playerNewDayData.videoGetGold < maxVideoGetGoldCount; }
  bool canGetEnergyForVideo() const { return _playerNewDayData.videoGetEnergy < maxVideoGetEnergyCount; }
  bool canGetDiamondForVideo() const { return _playerNewDayData.videoGetDiamond < maxVideoGetDiamondCount; }
  bool canSpinWheel() const {
    return _playerNewDayData.spinWheelCount > 0 || _playerNewDayData.videoGetSpinWheel < maxVideoGetSpinWheelCount;
  }

  void GetGoldForVideo();
  void GetDiamondForVideo();
  void GetEnergyForVideo();
  void GetSpinWheelForVideo();
  void BuyDailyDiamondGoods();
  void SetSpinWheelCount(int delta);
  void BounsEnergy(int n);

  /// The refill of energy.
  void Update() override;
};
