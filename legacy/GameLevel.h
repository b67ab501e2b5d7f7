#pragma once
// One level of the range: its mode, star scores, limits, wind range, scene and target setting, and
// the player's progress in it (stars, unlock, best score), kept in the stored settings under keys
// made of its group and its place in the group.
#include <string>
#include <vector>

#include "legacy/ShootingGameMode.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

class GameLevelManager;
class ShootingTargetSetting;

class GameLevel : public engine::Component {
 public:
  /// Unlocked from the start.
  bool m_isUnlock = false;
  /// Unlocked by play (loaded from storage).
  bool m_isPlayerUnlock = false;
  ShootingGameMode m_gameMode = ShootingGameMode::Bullet;
  /// One-, two- and three-star scores.
  std::vector<int> starScores{0, 0, 0};
  engine::Ref<GameLevelManager> m_levelManager;
  int m_myGroupID = 0;
  /// The level's number (shown as levelID + 1); it also sets the computer opponent's skill.
  int m_levelID = 0;
  int m_levelInGroupID = 0;
  int m_bestScore = 0;
  int getStarCount = 0;
  /// A level whose unlock this level follows.
  engine::Ref<GameLevel> m_unlockPremise;
  std::string m_levelName, m_sceneName;
  int m_bulletLimit = 0;
  int m_timeLimit = 60;
  int m_targetDistance = 20;
  engine::Ref<ShootingTargetSetting> m_targetSetting;
  bool m_haveWind = false;
  float m_minWindIntensity = 0.5f, m_maxWindIntensity = 1.0f;

  /// Whether the level can be played: a premise's unlock (along the chain), else its own flags.
  bool isUnlock();
  ShootingGameMode gameMode() const { return m_gameMode; }
  int myGroupID() const { return m_myGroupID; }
  void SetMyGroupID(int id) { m_myGroupID = id; }
  int levelID() const { return m_levelID; }
  void SetLevelID(int id) { m_levelID = id; }
  int levelInGroupID() const { return m_levelInGroupID; }
  void SetLevelInGroupID(int id) { m_levelInGroupID = id; }
  int bestScore() const { return m_bestScore; }
  int starCount() const { return getStarCount; }
  GameLevel* unlockPremise() const { return m_unlockPremise.get(); }
  const std::string& levelName() const { return m_levelName; }
  const std::string& sceneName() const { return m_sceneName; }
  int bulletLimit() const { return m_bulletLimit; }
  int timeLimit() const { return m_timeLimit; }
  int targetDistance() const { return m_targetDistance; }
  ShootingTargetSetting* targetSetting() const { return m_targetSetting.get(); }
  bool haveWind() const { return m_haveWind; }
  float minWindIntensity() const { return m_minWindIntensity; }
  float maxWindIntensity() const { return m_maxWindIntensity; }
  /// The owning group's scene, or "" without a manager or group.
  std::string groupSceneName() const;
  /// The level's own scene, else its group's, else "".
  std::string loadSceneName() const;

  /// Reads the three stored values.
  void LoadData();
  void GetStar();
  void GetUnlock();
  void GetBestScore();
  /// Star score n (1 to 3), else 0.
  int GetStarScore(int n) const;
  /// Stores n when it beats the stars held (stars never go down).
  void SetStar(int n);
  /// Stores `score` when it beats the best; true for a new best.
  bool SetBestScore(int score);
  /// Stores "True" under the unlock key (read back by the next LoadData).
  void Unlock();
  void UnlockNextLevel();
  /// The next level of the group, else the first of the next group, else none.
  GameLevel* GetNextLevel() const;

  std::string StarKey() const;
  std::string UnlockKey() const;
  std::string BestScoreKey() const;

 private:
  std::string KeySuffix() const;
};
