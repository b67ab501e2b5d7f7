#pragma once
// The range level's lose window: back to the level list, or play again.
#include "app/toolkit/Tav_AudioManager.h"
#include "legacy/windows/UI_RangeWindow.h"
#include "platform/engine/Object.h"

namespace engine {
class GameObject;
}
class GUI_Button;

class UI_LevelLoseUI : public UI_RangeWindow<UI_LevelLoseUI> {
 public:
  engine::Ref<engine::GameObject> watchVideoUI, gameOverUI;
  engine::Ref<GUI_Button> mainButton, restartButton, watchVideoButton;
  Tav_AudioSetting loseAudio;
  bool watchVideo = false;

  void Show() override;
  void Awake() override;
};
