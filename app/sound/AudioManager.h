/*
 * Declares the component that other code reaches through one static pointer to play sound. Music,
 * one-shot effects and the looping effect each have an audio source of their own, so starting one
 * kind need not cut off another, and music and effects have separate on/off switches. An effect
 * can be asked for by enum value or by clip name.
 */
#pragma once
// The game's sound: one-shot effects (a repeat of the same effect within the running 0.5 s window
// is dropped), one looping effect at a time, and background music.
#include <map>
#include <string>
#include <vector>

#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/audio/AudioSource.h"
#include "app/sound/MusicType.h"
#include "app/sound/SoundType.h"
#include "platform/engine/Component.h"

class AudioManager : public engine::Component {
 public:
  static AudioManager* instance;

  engine::AudioSource* _musicAudioSource = nullptr;
  engine::AudioSource* _soundAudioSource = nullptr;
  engine::AudioSource* _soundLoopAudioSource = nullptr;
  std::map<std::string, engine::AudioClip*> allAudioClip;
  std::vector<engine::AudioClip*> clipList;
  bool isLoad = true;
  float currentACTime = 0;
  engine::AudioClip* _currnetAC = nullptr;

  bool isSoundVolumeOn() const { return _isSoundVolumeOn; }
  void SetIsSoundVolumeOn(bool on);
  bool isMusicVolumeOn() const { return _isMusicVolumeOn; }
  void SetIsMusicVolumeOn(bool on);

  void PlayBackGroundMusic(MusicType type, bool loop);
  void PauseBackgroundMusic();
  void PlayBackgroundMusic();
  void StopPlayGamingMusic();
  void PlayEffect(SoundType type);
  void PlayEffect(const std::string& clipName);
  void PlayLoopEffect(SoundType type);
  void StopLoopEffect();

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void LoadClips();
  engine::AudioClip* Clip(const std::string& name) const;
  // Private, so outside code has to change these through the setters; both start switched on.
  bool _isSoundVolumeOn = true, _isMusicVolumeOn = true;
};
