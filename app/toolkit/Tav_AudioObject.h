#pragma once
// One pooled voice of the toolkit audio player.
#include <functional>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

class Tav_AudioObject : public engine::Component {
 public:
  std::vector<std::function<void(Tav_AudioObject*)>> onPlayFinish;
  engine::AudioSource* audionSource = nullptr;
  bool isMusice = false;
  float time = 0;
  bool _isPlaying = false;
  engine::Ref<engine::AudioClip> audioClip;

  void Play(engine::AudioClip* clip, bool isMusic);
  /// Replays the last clip with its music flag.
  void Play();
  void Stop();
  void PlayFinish();
  bool isPlaying() const { return _isPlaying; }

  void Update() override;
};
