/*
 * Plays music, one-shot effects and a looping effect through three audio sources on child objects,
 * with clips looked up by name. Awake has to run first, as it publishes the static instance, fills
 * the clip table and finds the sources; play calls do nothing when their source or clip is
 * missing. Update forgets the last effect at intervals, which limits how often the same one can
 * sound.
 */
#include "app/sound/AudioManager.h"

#include "app/utility/ResourceManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

AudioManager* AudioManager::instance = nullptr;

namespace {
// Looks at direct children only and stops at the first with this name, giving null if there is
// none.
engine::AudioSource* ChildSource(engine::Transform* t, const char* name) {
  for (engine::Transform* c : t->children())
    if (c->gameObject()->name() == name) return c->gameObject()->GetComponent<engine::AudioSource>();
  return nullptr;
}
}  // namespace

void AudioManager::Awake() {
  instance = this;
  LoadClips();
  _musicAudioSource = ChildSource(transform(), "AudioSource_Music");
  _soundAudioSource = ChildSource(transform(), "AudioSource_Sound");
  _soundLoopAudioSource = ChildSource(transform(), "AudioSource_Sound_Loop");
}

void AudioManager::LoadClips() {
  // isLoad means that loading is still due; it is cleared once the table is filled, so later calls
  // return here.
  if (!isLoad) return;
  clipList = ResourceManager::GetInstance().GetAllAudioClip();
  // When two clips share a name, the later one in the list wins.
  for (engine::AudioClip* c : clipList) allAudioClip[c->name()] = c;
  isLoad = false;
}

engine::AudioClip* AudioManager::Clip(const std::string& name) const {
  auto it = allAudioClip.find(name);
  return it == allAudioClip.end() ? nullptr : it->second;
}

// Works through volume, not mute: PlayEffect and PlayLoopEffect test for volume 0, so nothing new
// starts while sound is off.
void AudioManager::SetIsSoundVolumeOn(bool on) {
  _isSoundVolumeOn = on;
  if (_soundAudioSource) _soundAudioSource->SetVolume(on ? 1.f : 0.f);
  if (_soundLoopAudioSource) _soundLoopAudioSource->SetVolume(on ? 1.f : 0.f);
}

void AudioManager::SetIsMusicVolumeOn(bool on) {
  _isMusicVolumeOn = on;
  if (_musicAudioSource) _musicAudioSource->SetVolume(on ? 1.f : 0.f);
}

void AudioManager::PlayBackGroundMusic(MusicType type, bool loop) {
  engine::AudioClip* clip = Clip(MusicTypeName(type));
  if (!_musicAudioSource || !clip) return;
  // A track that is already playing carries on from where it is; `loop` is then not applied.
  if (_musicAudioSource->clip() == clip && _musicAudioSource->isPlaying()) return;
  // Lifts the mute that StopPlayGamingMusic leaves behind.
  _musicAudioSource->SetMute(false);
  _musicAudioSource->SetClip(clip);
  _musicAudioSource->Play();
  _musicAudioSource->SetLoop(loop);
}

void AudioManager::PauseBackgroundMusic() {
  if (_musicAudioSource) _musicAudioSource->Pause();
}

// Leaves mute as it is, so music ended by StopPlayGamingMusic has to be started again with
// PlayBackGroundMusic.
void AudioManager::PlayBackgroundMusic() {
  if (_musicAudioSource) _musicAudioSource->Play();
}

void AudioManager::StopPlayGamingMusic() {
  if (!_musicAudioSource) return;
  _musicAudioSource->SetMute(true);
  _musicAudioSource->Stop();
  _musicAudioSource->SetLoop(false);
}

void AudioManager::PlayEffect(SoundType type) { PlayEffect(SoundTypeName(type)); }

void AudioManager::PlayEffect(const std::string& clipName) {
  engine::AudioClip* clip = Clip(clipName);
  if (!clip || !_soundAudioSource) return;
  if (_soundAudioSource->volume() == 0.f) return;
  // Drops a repeat of the last effect until Update clears _currnetAC. Only the latest clip is
  // remembered, so A, B, A in quick succession all play while A, A plays once.
  if (_currnetAC && _currnetAC->name() == clip->name()) return;
  _soundAudioSource->PlayOneShot(clip, _soundAudioSource->volume());
  _currnetAC = clip;
}

void AudioManager::PlayLoopEffect(SoundType type) {
  engine::AudioClip* clip = Clip(SoundTypeName(type));
  if (!clip || !_soundLoopAudioSource) return;
  if (_soundLoopAudioSource->volume() == 0.f) return;
  _soundLoopAudioSource->SetClip(clip);
  _soundLoopAudioSource->Play();
  _soundLoopAudioSource->SetLoop(true);
  _soundLoopAudioSource->SetMute(false);
  if (_musicAudioSource) _musicAudioSource->SetMute(false);
}

void AudioManager::StopLoopEffect() {
  if (!_soundLoopAudioSource) return;
  _soundLoopAudioSource->SetMute(true);
  _soundLoopAudioSource->Stop();
  _soundLoopAudioSource->SetLoop(false);
}

void AudioManager::Update() {
  // The window runs freely; a play does not restart it.
  currentACTime += engine::Time::deltaTime();
  // The wait before a repeat depends on where in the window the effect fell: played at 0.45 s it
  // can sound again just after 0.5 s, played at 0.05 s only about 0.45 s later.
  if (currentACTime >= 0.5f) {
    currentACTime = 0;
    _currnetAC = nullptr;
  }
}

// A dead player must not be reached through the static.
void AudioManager::OnDestroy() {
  // A newer manager may have taken over the static in its Awake, so it is cleared only if it still
  // points here.
  if (instance == this) instance = nullptr;
}

ENGINE_REGISTER_COMPONENT(AudioManager, [](auto& t) { t.template Base<engine::Component>(); });
