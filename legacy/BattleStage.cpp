/*
 * Bounds-checks a stage index, and registers both records under their member names; the pointer
 * GetStage returns points into m_stages, so it must not be kept once that list changes.
 */
#include "legacy/BattleStage.h"

#include "platform/engine/Reflection.h"
#include "platform/engine/render/Sprite.h"

const BattleStage::Stage* BattleStage::GetStage(int i) const {
  if (i < 0 || i >= stageCount()) return nullptr;
  return &m_stages[std::size_t(i)];
}

ENGINE_REGISTER_RECORD(BattleStage::Stage, [](auto& r) {
  r.Field("m_stageID", &BattleStage::Stage::m_stageID)
      .Field("m_id", &BattleStage::Stage::m_id)
      .Field("m_starCount", &BattleStage::Stage::m_starCount)
      .Field("m_icon", &BattleStage::Stage::m_icon);
});
ENGINE_REGISTER_RECORD(BattleStage, [](auto& r) { r.Field("m_name", &BattleStage::m_name).Field("m_stages", &BattleStage::m_stages); });
