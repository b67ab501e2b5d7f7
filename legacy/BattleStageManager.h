#pragma once
// Maps the player's battle wins to a stage of the ladders and the wins made inside it.
#include <vector>

#include "legacy/BattleStage.h"
#include "platform/engine/Component.h"

class BattleStageManager : public engine::Component {
 public:
  std::vector<BattleStage> m_battleStages;

  /// The stage that `winCount` falls in (the last stage takes every larger count), with the wins
  /// made inside it in `startCount`; none when there are no stages.
  const BattleStage::Stage* GetStage(int winCount, int& startCount) const;
};
