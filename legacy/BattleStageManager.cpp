/*
 * Walks the ladders as one continuous run of stages, adding up the wins they take until the count
 * falls inside one.
 */
#include "legacy/BattleStageManager.h"

#include "platform/engine/Reflection.h"

const BattleStage::Stage* BattleStageManager::GetStage(int winCount, int& startCount) const {
  // With stages of 3 and 5 wins, 4 wins give the second stage with 1 made, and 10 wins give it
  // with 7.
  int total = 0;
  const BattleStage::Stage* last = nullptr;
  int lastTotal = 0;
  for (const BattleStage& ladder : m_battleStages)
    for (const BattleStage::Stage& stage : ladder.m_stages) {
      if (total <= winCount && winCount < total + stage.m_starCount) {
        startCount = winCount - total;
        return &stage;
      }
      last = &stage;
      lastTotal = total;
      total += stage.m_starCount;
    }
  if (last && winCount >= lastTotal) {
    startCount = winCount - lastTotal;
    return last;
  }
  return nullptr;
}

ENGINE_REGISTER_COMPONENT(BattleStageManager, [](auto& t) {
  t.template Base<engine::Component>().Field("m_battleStages", &BattleStageManager::m_battleStages);
});
