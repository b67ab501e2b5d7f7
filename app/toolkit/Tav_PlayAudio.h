#pragma once
// Plays its clip as a toolkit effect; bound to controls and animations in scenes.
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace engine {
class AudioClip;
}

class Tav_PlayAudio : public engine::Component {
 public:
  engine::Ref<engine::AudioClip> audioClip;
  void Play();
};
