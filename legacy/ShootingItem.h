#pragma once
// What the range's guns, bullets and red-dot sights share as items: the model shown in the
// arsenal, an icon, a price in gold, and whether the player holds it (free from the start, or
// bought and kept under "Unlock" + the item's name).
#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Object.h"

namespace engine {
class GameObject;
class Sprite;
}  // namespace engine

class ShootingItem : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> uiModel;
  engine::Ref<engine::Sprite> icon;
  int price = 0;
  /// Free from the start.
  bool unlock = false;
  /// Bought.
  bool playerUnlock = false;
  std::string saveKey = "Unlock";

  bool isUnlock() const { return unlock || playerUnlock; }
  /// Bought now, and stored.
  void Unlock();
  void Load();
  virtual void Save();
  std::string SaveKey() const;
};
