/*
 * Hands its clip to the shared audio manager as a plain effect, neither as music nor as a clip
 * limited to one play.
 */
#include "app/toolkit/Tav_PlayAudio.h"

#include "app/toolkit/Tav_AudioManager.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/audio/AudioClip.h"

void Tav_PlayAudio::Play() { Tav_AudioManager::inter()->Play(audioClip.get(), false, false); }

ENGINE_REGISTER_COMPONENT(Tav_PlayAudio, [](auto& t) {
  t.template Base<engine::Component>().Field("audioClip", &Tav_PlayAudio::audioClip).Method("Play", &Tav_PlayAudio::Play);
});
