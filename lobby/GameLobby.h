#pragma once
// The lobby's home window. So far it only starts the lobby music whenever it is shown or comes
// back on top; the rest of the window is still to come.
#include "app/windows/UIBaseWindow.h"
#include "platform/engine/Object.h"

class GameLobby : public UIBaseWindow {
 public:
  /// The live lobby window; none outside the lobby.
  static GameLobby* Instance() { return instance.get(); }

  void Awake() override;
  void OnDestroy() override;
  void OnWindowEnable() override;
  void OnWindowEnter() override;

 private:
  void PlayLobbyMusic();
  static engine::Ref<GameLobby> instance;
};
