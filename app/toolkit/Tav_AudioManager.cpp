/*
 * Plays clips through a pool of audio objects owned by one manager, which is created on first use
 * and kept across scenes. An object moves from the idle list to the playing list when it is taken,
 * and goes back when it reports that it has finished. Effects can overlap, while music reuses the
 * music object already playing. The two off switches are checked before anything is taken from the
 * pool.
 */
#include "app/toolkit/Tav_AudioManager.h"

#include <algorithm>

#include "app/toolkit/Tav_AudioObject.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Objects.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Transform.h"
#include "platform/engine/audio/AudioClip.h"

namespace {
// Holds a Ref, so inter() can tell when the manager no longer exists and build a new one.
engine::Ref<Tav_AudioManager>& Inter() {
  static engine::Ref<Tav_AudioManager> r;
  return r;
}
}  // namespace

Tav_AudioManager* Tav_AudioManager::inter() {
  if (!Inter()) {
    auto* go = engine::GameObject::Create("Tav_AudioManger");
    auto* m = go->AddComponent<Tav_AudioManager>();
    engine::DontDestroyOnLoad(go);
    // Only the exact text "True" switches music off; other text leaves it on.
    m->_musiceOff = engine::Prefs::GetString(musiceSaveID) == "True";
    m->_soundOff = engine::Prefs::GetString(soundSaveID) == "True";
    Inter() = m;
  }
  return Inter().get();
}

bool Tav_AudioManager::musiceOff() { return inter()->_musiceOff; }
bool Tav_AudioManager::soundOff() { return inter()->_soundOff; }
void Tav_AudioManager::SetSoundOff(bool off) { inter()->_soundOff = off; }

void Tav_AudioManager::SetMusiceOff(bool off) {
  Tav_AudioManager* m = inter();
  if (off != m->_musiceOff)
    if (Tav_AudioObject* music = m->MusicObject()) {
      if (off)
        music->Stop();
      else
        music->Play();
    }
  m->_musiceOff = off;
}

// The setters change the switches in memory only, so a change is lost at exit unless this is
// called.
void Tav_AudioManager::Save() {
  engine::Prefs::SetString(musiceSaveID, _musiceOff ? "True" : "False");
  engine::Prefs::SetString(soundSaveID, _soundOff ? "True" : "False");
}

Tav_AudioObject* Tav_AudioManager::MusicObject() const {
  for (auto& a : playAudios)
    if (a && a->isMusice) return a.get();
  return nullptr;
}

Tav_AudioObject* Tav_AudioManager::Take() {
  if (hideAudios.empty()) {
    auto* go = engine::GameObject::Create("AudioObject");
    go->transform()->SetParent(transform(), false);
    auto* audio = go->AddComponent<Tav_AudioObject>();
    engine::Ref<Tav_AudioManager> self(this);
    // Added once, when the object is created. Adding it on each play would pile up listeners on a
    // reused object.
    audio->onPlayFinish.push_back([self](Tav_AudioObject* a) {
      if (self) self->Finished(a);
    });
    // A new object goes through the idle list too, so that the lines below serve both new and
    // reused ones.
    hideAudios.push_back(audio);
  }
  engine::Ref<Tav_AudioObject> audio = hideAudios.back();
  hideAudios.pop_back();
  playAudios.push_back(audio);
  return audio.get();
}

void Tav_AudioManager::Finished(Tav_AudioObject* audio) {
  auto same = [audio](const engine::Ref<Tav_AudioObject>& r) { return r.get() == audio; };
  playAudios.erase(std::remove_if(playAudios.begin(), playAudios.end(), same), playAudios.end());
  // The check keeps an object that reports twice from being listed twice, which would let two
  // sounds take the same one.
  if (std::none_of(hideAudios.begin(), hideAudios.end(), same)) hideAudios.push_back(audio);
}

// Returns null when there is no clip or its kind is switched off, so callers must check. The
// unnamed float has no effect.
Tav_AudioObject* Tav_AudioManager::Play(engine::AudioClip* clip, bool isMusic, bool isOnlyOnePlay, float) {
  if (!clip) return nullptr;
  if (!isMusic) {
    if (_soundOff) return nullptr;
    // Restarts the object already playing this clip instead of adding another on top of it.
    if (isOnlyOnePlay)
      for (auto& a : playAudios)
        if (a && a->audioClip.get() == clip) {
          a->Play(clip, false);
          return a.get();
        }
    Tav_AudioObject* audio = Take();
    audio->Play(clip, false);
    return audio;
  }
  if (_musiceOff) return nullptr;
  Tav_AudioObject* music = MusicObject();
  if (!music) music = Take();
  music->Play(clip, true);
  return music;
}

Tav_AudioObject* Tav_AudioManager::Play(const Tav_AudioSetting& setting) {
  return Play(setting.audioClip.get(), setting.isMusic, setting.isOnlyOnePlay);
}

Tav_AudioObject* Tav_AudioManager::Play(const std::string& clipName, bool isMusic, bool isOnlyOnePlay) {
  // The name is given without its folder: the effect "Click" loads "Sound/Click".
  auto* clip = engine::Resources::Load<engine::AudioClip>((isMusic ? "Musice/" : "Sound/") + clipName);
  if (!clip) {
    engine::Log::Warning("Not Found Audion:" + clipName);
    return nullptr;
  }
  return Play(clip, isMusic, isOnlyOnePlay);
}

void Tav_AudioManager::Stop(Tav_AudioObject* audio) {
  if (audio) audio->Stop();
}

void Tav_AudioManager::StopMusice() {
  if (Tav_AudioObject* music = MusicObject()) music->Stop();
}

ENGINE_REGISTER_COMPONENT(Tav_AudioManager, [](auto& t) { t.template Base<engine::Component>(); });

// Templates give a clip with how the toolkit plays it: {"audioClip": "Sound/Name", "isOnlyOnePlay", "isMusic"}.
ENGINE_REGISTER_RECORD(Tav_AudioSetting, [](auto& r) {
  r.Field("audioClip", &Tav_AudioSetting::audioClip)
      .Field("isOnlyOnePlay", &Tav_AudioSetting::isOnlyOnePlay)
      .Field("isMusic", &Tav_AudioSetting::isMusic);
});
