#pragma once
// Decoded sound: 16-bit samples, interleaved by channel. Loaded from WAV (PCM or float) or Ogg
// Vorbis files. A clip loaded from a file knows its format and length at once but decodes its
// samples the first time they are asked for: a headless run, which only keeps time, never does.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/engine/Object.h"

namespace engine {

class AudioClip : public Object {
 public:
  /// A clip of `frames` silent frames (tools and tests fill it).
  static std::unique_ptr<AudioClip> Create(std::string name, int frames, int channels, int frequency);
  /// Parses a RIFF/WAVE file image; nullptr (and `error`) when it is not one we can read.
  static std::unique_ptr<AudioClip> FromWav(const std::vector<uint8_t>& bytes, std::string& error);
  /// Decodes an Ogg Vorbis file image.
  static std::unique_ptr<AudioClip> FromOgg(const std::vector<uint8_t>& bytes, std::string& error);
  /// Reads a WAV file's header now and its samples on first use (a file that has become
  /// unreadable by then gives silence of the same length, and an error in the log).
  static std::unique_ptr<AudioClip> FromWavFile(const std::string& path, std::string& error);
  /// Reads an Ogg Vorbis file and its length now, and decodes it on first use.
  static std::unique_ptr<AudioClip> FromOggFile(const std::string& path, std::string& error);

  /// A clip that `open` reads the first time its length, format or samples are asked for (a
  /// sound loaded as a resource: a run that never plays it never opens its file). When `open`
  /// gives none, the clip is silent and has no length.
  static std::unique_ptr<AudioClip> Deferred(std::function<std::unique_ptr<AudioClip>()> open);

  /// Seconds.
  float length() const {
    Open();
    return frequency_ > 0 ? float(double(frames_) / frequency_) : 0.f;
  }
  /// Frames (one sample per channel each).
  int samples() const { return frames(); }
  int frames() const {
    Open();
    return int(frames_);
  }
  int channels() const {
    Open();
    return channels_;
  }
  int frequency() const {
    Open();
    return frequency_;
  }
  /// The samples, decoded on the first call.
  const std::vector<int16_t>& data() const;
  /// The samples to edit (tools, tests); the clip's length follows their count.
  std::vector<int16_t>& mutableData();

 private:
  AudioClip() = default;
  void Open() const {
    if (deferred_) std::call_once(opened_, [this] { OpenNow(); });
  }
  void OpenNow() const;
  // Set once at creation: a deferred clip may be first asked from the mixer's thread.
  bool deferred_ = false;
  mutable std::once_flag opened_;
  mutable std::function<std::unique_ptr<AudioClip>()> open_;
  mutable int channels_ = 1;
  mutable int frequency_ = 44100;
  mutable std::size_t frames_ = 0;
  mutable std::once_flag decoded_;
  mutable std::function<std::vector<int16_t>()> decode_;
  mutable std::vector<int16_t> data_;
};

}  // namespace engine
