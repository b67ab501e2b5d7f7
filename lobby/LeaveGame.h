#pragma once
// The quit confirmation of the lobby, opened by the back key: cancel, quit, or more games.
#include "app/windows/UIBaseWindow.h"
#include "platform/engine/Object.h"

namespace engine::ui {
class Button;
}

class LeaveGame : public UIBaseWindow {
 public:
  engine::Ref<engine::ui::Button> _quitGameBtn, _sureQuitGameBtn, _moreGameBtn;
  void Awake() override;
};
