#pragma once
#include <array>
#include <string>
#include <vector>

#include "data/SingleLevelRecordType.h"

/// One single-player level, a row of the level table.
struct LocalGameLevelInfo {
  int levelIndex = 0;
  /// Bronze, silver and gold target scores, ascending.
  std::array<int, 3> eachStarTargetScore{0, 0, 0};
  int targetTotalScore = 0;
  int totalBulletNum = 0;
  std::vector<int> targetDistance;
  std::string sceneName;
  std::string targetRunPrefabName;
  /// The level's wind range.
  std::vector<float> windPower;
  SingleLevelRecordType recordType = SingleLevelRecordType::Null;
  /// Index of the player's spawn point in the level scene.
  int playerSpawn = 0;
  std::string rewardType;
};
