#pragma once
// A booster of the range (clear wind, maximum zoom, score bonus) and how many the player holds,
// kept under "BoosterCount" + its type's name.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace engine {
class Sprite;
}

class ShootingGameBooster : public engine::Component {
 public:
  enum class BoosterType { ClearWind = 0, MaxZoom = 1, ScoreBouns = 2 };

  BoosterType type = BoosterType::ClearWind;
  engine::Ref<engine::Sprite> icon;
  int m_count = 0;

  int count() const { return m_count; }
  /// Adds `delta` (never below 0) and stores the count.
  void ChangeCount(int delta);
  void Load();
  void Save();
  std::string SaveKey() const;
  static const char* TypeName(BoosterType type);
};
