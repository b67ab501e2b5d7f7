#pragma once
// Where sounds are heard. The engine keeps every source's time itself (that is all a headless run
// has); an output only mirrors what sources do. The desktop backend installs one on SDL2_mixer.
//
// Volumes passed here are final: source volume times one-shot scale times listener volume, and 0
// while muted. Voice ids are unique for the run.
#include <cstdint>
#include <memory>

namespace engine {

class AudioClip;

class AudioOutput {
 public:
  using Voice = int64_t;
  virtual ~AudioOutput() = default;
  /// Starts `clip` from `offset` seconds.
  virtual void Start(Voice voice, const AudioClip& clip, double offset, float volume, bool loop) = 0;
  virtual void Stop(Voice voice) = 0;
  virtual void SetPaused(Voice voice, bool paused) = 0;
  virtual void SetVolume(Voice voice, float volume) = 0;

  /// The output in use (a silent one until a backend installs its own).
  static AudioOutput& Current();
  static void Install(std::unique_ptr<AudioOutput> output);
};

/// Hears nothing; headless runs use it.
class SilentAudioOutput : public AudioOutput {
 public:
  void Start(Voice, const AudioClip&, double, float, bool) override {}
  void Stop(Voice) override {}
  void SetPaused(Voice, bool) override {}
  void SetVolume(Voice, float) override {}
};

}  // namespace engine
