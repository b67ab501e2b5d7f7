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

  /// Seconds.
  float length() const { return frequency_ > 0 ? float(double(frames_) / frequency_) : 0.f; }
  /// Frames (one sample per channel each).
  int samples() const { return frames(); }
  int frames() const { return int(frames_); }
  int channels() const { return channels_; }
  int frequency() const { return frequency_; }
  /// The samples, decoded on the first call.
  const std::vector<int16_t>& data() const;
  /// The samples to edit (tools, tests); the clip's length follows their count.
  std::vector<int16_t>& mutableData();

 private:
  AudioClip() = default;
  int channels_ = 1;
  int frequency_ = 44100;
  std::size_t frames_ = 0;
  mutable std::once_flag decoded_;
  mutable std::function<std::vector<int16_t>()> decode_;
  mutable std::vector<int16_t> data_;
};

}  // namespace engine
