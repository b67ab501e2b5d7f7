#pragma once
// The first scene's controller: creates the start-up object, owns the offline prompt and the
// version dialog, and loads the lobby.
#include <functional>
#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"
#include "platform/engine/ui/Button.h"

class CommonSecondLevelMenu;

class Splash : public engine::Behaviour {
 public:
  static Splash* Instance;

  engine::Ref<engine::GameObject> _offLineTipPlane;
  engine::Ref<engine::ui::Button> _offLineToPlayBtn;
  engine::Ref<engine::ui::Button> _sureOfflineBtn;
  engine::Ref<engine::ui::Button> _sureReconnctInternetBtn;
  engine::Ref<CommonSecondLevelMenu> refreshVersionPlane;
  engine::Ref<engine::GameObject> bottomGrid;
  std::function<void(bool)> OffLinceCallBackAction;

  void ShowOffLineTips(std::function<void(bool)> offLinceCallBackAction);
  void HideOffLineBtn();
  void LoadLobbyScene();
  /// The configuration data could not be loaded: tells the player instead of waiting.
  void ShowLoadingDataWrong(const std::string& message);

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  engine::Routine MeasureScreen();
};
