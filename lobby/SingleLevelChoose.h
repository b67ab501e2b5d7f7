#pragma once
// The level card: one level's number, bullets and medal scores over the map, and the button that
// starts it. A banner ad shows while the card is open.
#include "app/windows/UIBaseWindow.h"
#include "data/GameMode.h"
#include "data/LocalGameLevelInfo.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

class SingleLevelChoose : public UIBaseWindow {
 public:
  engine::Ref<engine::ui::Button> _closeBtn, _playBtn;
  engine::Ref<engine::ui::Text> _playLevelTitleTxt, _playTargetTxt;
  engine::Ref<engine::ui::Text> _fronzeTxt, _silverTxt, _goldTxt;
  engine::Ref<engine::GameObject> _firstClick;
  LocalGameLevelInfo _localLevelInfo;

  /// Fills the card; with `startPlayAfterInit` starts the level at once as a challenge.
  void Init(const LocalGameLevelInfo& localLevelInfo, bool startPlayAfterInit);
  /// Starts the level shown: mode and target level into the data model, then its scene.
  void OnClickPlayBtn(GameMode gamemode);
  void OnClickCloseBtn();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
};
