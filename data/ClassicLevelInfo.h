#pragma once
#include <string>
#include <vector>

/// One classic-match level card, a row of the classic-match table.
struct ClassicLevelInfo {
  int index = 1;
  std::string sceneName = "Scene1";
  std::string targetName = "move01_figure";
  int distance = 70;
  /// Entry cost (the bet) in coins.
  int costNum = 500;
  int computerNum = 30;
  float windPower = 0.3f;
  float finalWindPower = 0;
  /// Weights of the computer opponent's ring values 1, 2, 3, ...
  std::vector<int> AIRoundNumProbability;
};
