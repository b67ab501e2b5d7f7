#pragma once
// Decoded sound: 16-bit samples, interleaved by channel. Loaded from WAV (PCM or float) or Ogg
// Vorbis files.
#include <cstdint>
#include <memory>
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

  /// Seconds.
  float length() const { return frequency_ > 0 ? float(double(frames()) / frequency_) : 0.f; }
  /// Frames (one sample per channel each).
  int samples() const { return frames(); }
  int frames() const { return channels_ > 0 ? int(data_.size() / std::size_t(channels_)) : 0; }
  int channels() const { return channels_; }
  int frequency() const { return frequency_; }
  const std::vector<int16_t>& data() const { return data_; }
  std::vector<int16_t>& mutableData() { return data_; }

 private:
  AudioClip() = default;
  int channels_ = 1;
  int frequency_ = 44100;
  std::vector<int16_t> data_;
};

}  // namespace engine
