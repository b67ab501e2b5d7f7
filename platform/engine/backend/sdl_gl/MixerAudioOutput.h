#pragma once
// Sound through SDL2_mixer: every voice (music, loops, one-shots) plays a clip on a mixer channel,
// converted once per clip to the device's format.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/audio/AudioOutput.h"

struct Mix_Chunk;

namespace engine {

/// Where sound could be heard on this machine: a sound server or an ALSA card.
struct SoundProbe {
  std::string alsaCards = "/proc/asound/cards";
  /// The session's runtime folder ($XDG_RUNTIME_DIR), where sound servers put their sockets.
  std::string runtimeDir;
  /// $PULSE_SERVER: a server named outright.
  std::string pulseServer;
  /// $SDL_AUDIODRIVER: a driver chosen outright (the disk writer of the tests, say).
  std::string driver;
  static SoundProbe FromEnvironment();
  /// False only when nothing could play sound, so opening a device would fail noisily.
  bool AnyDevice() const;
};

class MixerAudioOutput : public AudioOutput {
 public:
  /// Opens the audio device; nullptr (and `error`) when there is none. A machine without any
  /// sound device is told apart first, so the sound libraries print nothing on the terminal.
  static std::unique_ptr<MixerAudioOutput> Open(std::string& error);
  ~MixerAudioOutput() override;

  void Start(Voice voice, const AudioClip& clip, double offset, float volume, bool loop) override;
  void Stop(Voice voice) override;
  void SetPaused(Voice voice, bool paused) override;
  void SetVolume(Voice voice, float volume) override;

  /// True while the voice's channel is sounding (tests).
  bool IsSounding(Voice voice) const;
  /// Channels in use by live voices.
  int voiceCount() const { return int(voices_.size()); }

 private:
  MixerAudioOutput() = default;
  struct Pcm {
    std::shared_ptr<ObjectSlot> slot;
    std::shared_ptr<std::vector<uint8_t>> bytes;  // device format
  };
  struct Playing {
    int channel = -1;
    std::shared_ptr<std::vector<uint8_t>> bytes;  // kept while the mixer reads it
    Mix_Chunk* chunk = nullptr;
  };
  std::shared_ptr<std::vector<uint8_t>> Convert(const AudioClip& clip);
  void Release(Playing& p);
  int Channel(Voice voice) const;
  void Forget();

  int frequency_ = 44100, channels_ = 2;
  uint16_t format_ = 0;
  std::unordered_map<int64_t, Pcm> clips_;
  std::unordered_map<Voice, Playing> voices_;
  std::vector<Voice> channelVoice_;  // which voice owns each channel
};

}  // namespace engine
