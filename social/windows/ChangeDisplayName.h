#pragma once
// A bare confirm window (nothing opens it): Sure announces an avatar change and closes, Quit closes.
#include "app/windows/UIBaseWindow.h"
#include "platform/engine/Object.h"

namespace engine::ui {
class Button;
}

class ChangeDisplayName : public UIBaseWindow {
 public:
  engine::Ref<engine::ui::Button> _sureBtn;
  engine::Ref<engine::ui::Button> _quitBtn;

  void Awake() override;
  void OnWindowEnable() override;

 private:
  void OnSure();
  void OnQuit();
};
