#pragma once
// The range menu's battle panel: the player's stage on the battle ladder, and the matching that
// finds a computer opponent and opens the battle level. No network exchange takes place; a
// reachable network is asked for, as for matching with a person.
#include <vector>

#include "legacy/windows/UI_RangeWindow.h"
#include "platform/engine/Object.h"

namespace engine {
class GameObject;
class Transform;
namespace ui {
class Image;
class Text;
}  // namespace ui
}  // namespace engine
class BattleStageManager;
class GameLevel;
class GameLevelManager;
class GUI_Button;
class UI_Battle_MatchPlayerUI;

class UI_BattleUI : public UI_RangeWindow<UI_BattleUI> {
 public:
  enum class BattleStatus { Wait = 0, Login = 1, Connected = 2, MatchPlayer = 3, Matched = 4, InitData = 5, LoadScene = 6 };
  static constexpr const char* kNoNetwork = "The network is not available,Please check your network settings！";

  engine::Ref<GameLevelManager> levelManager;
  engine::Ref<UI_Battle_MatchPlayerUI> matchUI;
  engine::Ref<GUI_Button> cancelConnectButton, battleButton;
  engine::Ref<BattleStageManager> battleStageManager;
  BattleStatus status = BattleStatus::Wait;
  /// The battle level.
  engine::Ref<GameLevel> gameLevel;
  engine::Ref<engine::ui::Image> stageImage;
  engine::Ref<engine::ui::Text> starCountText;
  /// Star marker template.
  engine::Ref<engine::GameObject> star;
  engine::Ref<engine::Transform> starRoot;
  std::vector<engine::Ref<engine::ui::Image>> stars;
  int matchTime = 0;
  float waitMatchTime = 1;
  double statusChangeTiemNote = 0;

  void OnBattle();
  void OnCancel();
  void SetStatus(BattleStatus s);
  /// Shows the stage of the wallet's win count.
  void ShowStage();

  void Awake() override;
  void Update() override;
};
