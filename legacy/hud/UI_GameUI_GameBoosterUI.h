#pragma once
// A booster button of the range HUD: usable once a level while the player holds one.
#include "platform/engine/Behaviour.h"
#include "platform/engine/Object.h"

namespace engine {
class GameObject;
namespace ui {
class Image;
class Text;
}  // namespace ui
}  // namespace engine
class GUI_Button;
class GUI_Materials;
class ShootingGameBooster;

class UI_GameUI_GameBoosterUI : public engine::Behaviour {
 public:
  engine::Ref<GUI_Button> button;
  /// The booster (a resource kept for the run).
  engine::Ref<ShootingGameBooster> booster;
  engine::Ref<engine::GameObject> countUI;
  engine::Ref<engine::ui::Text> countText;
  engine::Ref<engine::ui::Image> icon;
  engine::Ref<GUI_Materials> guiMaterials;
  /// Still usable in this level.
  bool haveBooster = true;

  void UseBooster();

  void Awake() override;
  void Update() override;

 private:
  void Grey();
};
