/*
 * Stores whether the player has bought an item as 0 or 1 in Prefs; a missing entry loads as not
 * bought.
 */
#include "legacy/ShootingItem.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/render/Sprite.h"

// The object's name is part of the key: renaming an item loses its stored purchase, and items with
// equal names share one.
std::string ShootingItem::SaveKey() const { return saveKey + gameObject()->name(); }

void ShootingItem::Unlock() {
  playerUnlock = true;
  Save();
}

void ShootingItem::Load() { playerUnlock = engine::Prefs::GetInt(SaveKey(), 0) != 0; }
void ShootingItem::Save() { engine::Prefs::SetInt(SaveKey(), playerUnlock ? 1 : 0); }

ENGINE_REGISTER_COMPONENT(ShootingItem, [](auto& t) {
  t.template Base<engine::Behaviour>()
      .Field("uiModel", &ShootingItem::uiModel)
      .Field("icon", &ShootingItem::icon)
      .Field("price", &ShootingItem::price)
      .Field("unlock", &ShootingItem::unlock)
      .Field("saveKey", &ShootingItem::saveKey);
});
