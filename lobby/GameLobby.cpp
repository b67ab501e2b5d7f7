#include "lobby/GameLobby.h"

#include "app/events/EventDispatcher.h"
#include "app/events/EventStringEnum.h"
#include "app/sound/AudioManager.h"
#include "app/sound/MusicType.h"
#include "data/ArchiveData.h"
#include "platform/engine/Reflection.h"

ENGINE_REGISTER_COMPONENT(GameLobby, [](auto& t) { t.template Base<UIBaseWindow>(); });

engine::Ref<GameLobby> GameLobby::instance;

void GameLobby::Awake() { instance = this; }

void GameLobby::OnDestroy() {
  if (instance == this) instance.reset();
}

void GameLobby::OnEnable() {
  EventDispatcher::GetInstance().GetEventManagerInstance().AddEventListener(EventStringEnum::OnSoundVloumeChanged, this,
                                                                            &GameLobby::SoundVolumeChanged);
  SoundVolumeChanged();
}

void GameLobby::OnDisable() {
  EventDispatcher::GetInstance().GetEventManagerInstance().RemoveEventListener(EventStringEnum::OnSoundVloumeChanged, this,
                                                                               &GameLobby::SoundVolumeChanged);
}

void GameLobby::SoundVolumeChanged() {
  if (!AudioManager::instance) return;
  const ArchiveData& archive = ArchiveData::GetInstance();
  bool any = archive.GetMusicAndParticle();
  AudioManager::instance->SetIsMusicVolumeOn(any && archive.GetMusicIsOn());
  AudioManager::instance->SetIsSoundVolumeOn(any && archive.GetSoundMusic());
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
