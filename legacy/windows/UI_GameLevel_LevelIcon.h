#pragma once
// A level's button in the range's level list: its number and stars, or a lock.
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Object.h"

namespace engine {
class GameObject;
class Sprite;
namespace ui {
class Image;
class Text;
}  // namespace ui
}  // namespace engine
class GameLevel;
class GUI_Button;
class GUI_Materials;

class UI_GameLevel_LevelIcon : public engine::Behaviour {
 public:
  engine::Ref<engine::ui::Text> levelText;
  engine::Ref<engine::ui::Image> starLevel;
  /// Pictures for 1, 2 and 3 stars.
  std::vector<engine::Ref<engine::Sprite>> starLevelSprite;
  engine::Ref<engine::GameObject> unlockUI, lockUI;
  engine::Ref<GameLevel> m_Level;
  engine::Ref<GUI_Button> button;
  engine::Ref<GUI_Materials> gui_Materials;

  /// Shows `level` (its stored values read first).
  void SetLevel(GameLevel* level);
  bool unlocked() const { return unlocked_; }

 private:
  bool unlocked_ = false;
};
