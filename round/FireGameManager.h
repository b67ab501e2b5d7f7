#pragma once
// The per-game rules of one level scene: the level's thresholds, the wind draws and the two
// in-round props. A new one is made at every scene start and replaces the last.
#include <memory>

#include "data/LocalGameLevelInfo.h"
#include "data/GameMode.h"
#include "platform/engine/Math.h"

class FireGameManager {
 public:
  /// The rules of the running game (none before the first level scene).
  static FireGameManager* instance;
  static FireGameManager* GetInstance() { return instance; }
  /// Makes a new instance and makes it current.
  static FireGameManager* InitGameManager();

  /// The single-player level being played (a default record in a duel).
  LocalGameLevelInfo _localGameLevelInfo;
  /// The bronze score: the score that wins the game.
  int nowLevelBronzeMedalNeedRingNum = 0;
  int nowLevelNeedRingNumber = 10;
  int _currentBulletNum = 0;
  /// A no-wind prop is in force for the coming shot.
  bool isUsedNoWindProp = false;
  /// An add-bullet prop was used since the last shot.
  bool isAddBulletProp = false;
  int _bulletNum = 0;

  bool IsAddBulletProp() const { return isAddBulletProp; }
  int BulletNum() const { return _bulletNum; }
  void SetBulletNum(int n) { _bulletNum = n; }

  void InitLocalLevelInfo(const LocalGameLevelInfo& level);
  /// A level wind: (±m, ±m, 0) with m drawn from the level's range; zero without a range.
  /// The strength shown goes to the round controller's `windPower2UI`.
  engine::Vector3 GetPowerOfWind();
  /// A classic-level wind (duels); the argument is not used.
  engine::Vector3 GetPowerOfWind(GameMode gamemode);
  /// Removes the wind for the coming shot.
  void UseNoWindProp();
  /// Two more bullets.
  void UseAddBulletProp();

 private:
  static std::unique_ptr<FireGameManager> owned_;
  static engine::Vector3 Diagonal(float m);
};
