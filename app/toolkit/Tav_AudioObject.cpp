/*
 * Runs one audio source through a play cycle. Play sets the source up and activates the object,
 * Update watches for the sound to end, and PlayFinish or Stop notes the time and deactivates the
 * object again. Listeners hear only of PlayFinish, not of Stop.
 */
#include "app/toolkit/Tav_AudioObject.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/HookGuard.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/Time.h"
#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/audio/AudioSource.h"

void Tav_AudioObject::Play(engine::AudioClip* clip, bool isMusic) {
  if (!audionSource) audionSource = GetComponent<engine::AudioSource>();
  if (!audionSource) audionSource = gameObject()->AddComponent<engine::AudioSource>();
  audionSource->SetPlayOnAwake(false);
  isMusice = isMusic;
  audionSource->SetLoop(isMusic);
  audionSource->SetClip(clip);
  audioClip = clip;
  if (clip) gameObject()->SetName(clip->name());
  _isPlaying = true;
  gameObject()->SetActive(true);
  audionSource->Play();
}

void Tav_AudioObject::Play() { Play(audioClip.get(), isMusice); }

void Tav_AudioObject::Stop() {
  time = float(engine::Time::time());
  if (audionSource) audionSource->Stop();
  gameObject()->SetActive(false);
  _isPlaying = false;
}

void Tav_AudioObject::PlayFinish() {
  time = float(engine::Time::time());
  // Walks a copy, so a listener may add or remove entries in onPlayFinish without breaking the
  // loop.
  auto listeners = onPlayFinish;
  for (auto& l : listeners) engine::GuardCall("audio finished", [&] { l(this); });
  gameObject()->SetActive(false);
  _isPlaying = false;
}

void Tav_AudioObject::Update() {
  // Music is set to loop, so its end is not looked for here.
  if (_isPlaying && !isMusice && audionSource && !audionSource->isPlaying()) PlayFinish();
}

ENGINE_REGISTER_COMPONENT(Tav_AudioObject, [](auto& t) { t.template Base<engine::Component>(); });
