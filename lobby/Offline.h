#pragma once
// An offline home panel: the level progress, the way into the level map and a reconnect button.
// Nothing in the game opens it yet.
#include "app/windows/UIBaseWindow.h"
#include "platform/engine/Object.h"

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

class Offline : public UIBaseWindow {
 public:
  static engine::Ref<Offline> instance;
  engine::Ref<engine::ui::Text> _singleLocalProgress;
  engine::Ref<engine::ui::Button> _singleModeGameBtn, _googleServicesLoginBtn;

  void OnClickSingleModeBtn();
  void OnClickReconnectBtn();

  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;
};
