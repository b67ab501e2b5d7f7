#pragma once
#include "data/LocalGameLevelInfo.h"

/// What a finished single-player or challenge game hands to the result screen.
struct LocalSettlementInfo {
  /// The total reached the level's bronze score.
  bool isWin = false;
  int getScore = 0;
  LocalGameLevelInfo localGameLevelInfo;
};
