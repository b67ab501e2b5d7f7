#pragma once
// The lobby's home window. So far it pushes the stored sound switches into the player and starts
// the lobby music whenever it is shown or comes back on top; the rest of the window is still to come.
#include "app/windows/UIBaseWindow.h"
#include "platform/engine/Object.h"

class GameLobby : public UIBaseWindow {
 public:
  /// The live lobby window; none outside the lobby.
  static GameLobby* Instance() { return instance.get(); }

  /// Music follows "IsMusicOn" and effects "lobbyMusic", both only while "musicAndParticle" is on.
  void SoundVolumeChanged();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnWindowEnable() override;
  void OnWindowEnter() override;

 private:
  void PlayLobbyMusic();
  static engine::Ref<GameLobby> instance;
};
