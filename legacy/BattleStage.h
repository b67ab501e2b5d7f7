#pragma once
// A ladder of battle stages: each stage takes a number of wins to pass.
#include <vector>

#include "app/toolkit/Tav_MultiLanguage.h"
#include "platform/engine/Object.h"

namespace engine {
class Sprite;
}

struct BattleStage {
  struct Stage {
    int m_stageID = 0;
    int m_id = 0;
    /// Wins needed to pass the stage.
    int m_starCount = 0;
    engine::Ref<engine::Sprite> m_icon;
  };
  Tav_MultiLanguage m_name;
  std::vector<Stage> m_stages;

  int stageCount() const { return int(m_stages.size()); }
  /// Stage i, or none.
  const Stage* GetStage(int i) const;
};
