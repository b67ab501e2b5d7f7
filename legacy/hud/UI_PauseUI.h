#pragma once
// The range level's pause window: the game stands still while it is up.
#include "legacy/windows/UI_RangeWindow.h"
#include "platform/engine/Object.h"

class GUI_Button;

class UI_PauseUI : public UI_RangeWindow<UI_PauseUI> {
 public:
  engine::Ref<GUI_Button> mainButton, restartButton;

  /// Shows the window and stops time.
  void Show() override;
  /// Hides it and lets time run again.
  void Hide() override;

  void Awake() override;
};
