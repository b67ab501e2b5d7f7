#include "lobby/GameLobby.h"

#include "app/sound/AudioManager.h"
#include "app/sound/MusicType.h"
#include "platform/engine/Reflection.h"

ENGINE_REGISTER_COMPONENT(GameLobby, [](auto& t) { t.template Base<UIBaseWindow>(); });

engine::Ref<GameLobby> GameLobby::instance;

void GameLobby::Awake() { instance = this; }

void GameLobby::OnDestroy() {
  if (instance == this) instance.reset();
}

void GameLobby::OnWindowEnable() {
  UIBaseWindow::OnWindowEnable();
  PlayLobbyMusic();
}

void GameLobby::OnWindowEnter() {
  UIBaseWindow::OnWindowEnter();
  PlayLobbyMusic();
}

// Already playing: left alone, so coming back to the lobby does not restart the track.
void GameLobby::PlayLobbyMusic() {
  if (AudioManager::instance) AudioManager::instance->PlayBackGroundMusic(MusicType::Music_LOBBY, true);
}
