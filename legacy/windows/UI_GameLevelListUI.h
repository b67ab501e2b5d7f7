#pragma once
// The range's level list: one grid of level buttons per group, the selected level's number and
// star scores, and the play button that opens it.
#include <vector>

#include "legacy/windows/UI_RangeWindow.h"
#include "platform/engine/Object.h"

namespace engine {
class Transform;
namespace ui {
class RectTransform;
class Text;
}  // namespace ui
}  // namespace engine
class GameLevel;
class GameLevelManager;
class GUI_Button;
class UI_GameLevel_LevelIcon;

class UI_GameLevelListUI : public UI_RangeWindow<UI_GameLevelListUI> {
 public:
  /// The level table (a resource kept for the run).
  engine::Ref<GameLevelManager> levelManager;
  engine::Ref<UI_GameLevel_LevelIcon> levelIcon;
  engine::Ref<engine::Transform> levelGroupRoot;
  /// The first group's grid; every further group gets a copy of it.
  engine::Ref<engine::Transform> levelRoot;
  /// Marks the selected level.
  engine::Ref<engine::ui::RectTransform> lastFlash;
  engine::Ref<engine::ui::Text> levelName;
  std::vector<engine::Ref<engine::ui::Text>> starScoreText;
  engine::Ref<GUI_Button> playButton;
  int currentGroupID = 0;
  static inline int unlockGroupID = 0;
  engine::Ref<UI_GameLevel_LevelIcon> lastUnlockIcon;
  std::vector<engine::Ref<UI_GameLevel_LevelIcon>> icons;

  /// Selects an unlocked level's button (locked ones are ignored).
  void Select(UI_GameLevel_LevelIcon* icon);
  /// Opens the selected level.
  void Play();
  GameLevel* selectedLevel() const;

  void Awake() override;
};
