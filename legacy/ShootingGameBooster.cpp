/*
 * Keeps a booster's count in m_count and in Prefs, under a key built from its type. ChangeCount
 * writes through at once, while Load has to be called to bring a stored count back.
 */
#include "legacy/ShootingGameBooster.h"

#include <algorithm>

#include "platform/engine/Prefs.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/render/Sprite.h"

const char* ShootingGameBooster::TypeName(BoosterType type) {
  // These strings end up in the Prefs key, so changing one, even its spelling, leaves counts
  // stored under the old key unread.
  switch (type) {
    case BoosterType::ClearWind: return "ClearWind";
    case BoosterType::MaxZoom: return "MaxZoom";
    case BoosterType::ScoreBouns: return "ScoreBouns";
  }
  return "ClearWind";
}

std::string ShootingGameBooster::SaveKey() const { return std::string("BoosterCount") + TypeName(type); }

void ShootingGameBooster::ChangeCount(int delta) {
  // Taking 5 from a count of 2 leaves 0, not -3.
  m_count = std::max(0, m_count + delta);
  Save();
}

void ShootingGameBooster::Load() { m_count = engine::Prefs::GetInt(SaveKey(), 0); }
void ShootingGameBooster::Save() { engine::Prefs::SetInt(SaveKey(), m_count); }

ENGINE_REGISTER_ENUM(ShootingGameBooster::BoosterType, {{"ClearWind", 0}, {"MaxZoom", 1}, {"ScoreBouns", 2}});

ENGINE_REGISTER_COMPONENT(ShootingGameBooster, [](auto& t) {
  t.template Base<engine::Component>()
      .Field("type", &ShootingGameBooster::type)
      .Field("icon", &ShootingGameBooster::icon)
      .Field("m_count", &ShootingGameBooster::m_count);
});
