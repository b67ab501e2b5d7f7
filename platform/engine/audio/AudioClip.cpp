#include "platform/engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

namespace engine {
namespace {
uint32_t U32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
uint16_t U16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
int16_t FromFloat(float v) { return int16_t(std::lround(std::clamp(v, -1.f, 1.f) * 32767.f)); }
}  // namespace

std::unique_ptr<AudioClip> AudioClip::Create(std::string name, int frames, int channels, int frequency) {
  std::unique_ptr<AudioClip> c(new AudioClip());
  c->SetName(std::move(name));
  c->channels_ = std::max(channels, 1);
  c->frequency_ = std::max(frequency, 1);
  c->data_.assign(std::size_t(std::max(frames, 0)) * std::size_t(c->channels_), 0);
  return c;
}

std::unique_ptr<AudioClip> AudioClip::FromWav(const std::vector<uint8_t>& b, std::string& error) {
  if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0) {
    error = "not a RIFF/WAVE file";
    return nullptr;
  }
  int format = 0, channels = 0, rate = 0, bits = 0;
  const uint8_t* data = nullptr;
  std::size_t dataSize = 0;
  // Chunks are walked with their sizes checked against the file, so a damaged file cannot read past it.
  for (std::size_t pos = 12; pos + 8 <= b.size();) {
    uint32_t size = U32(&b[pos + 4]);
    std::size_t body = pos + 8;
    if (size > b.size() - body) size = uint32_t(b.size() - body);  // a truncated last chunk: keep what is there
    if (std::memcmp(&b[pos], "fmt ", 4) == 0 && size >= 16) {
      format = U16(&b[body]);
      channels = U16(&b[body + 2]);
      rate = int(U32(&b[body + 4]));
      bits = U16(&b[body + 14]);
      if (format == 0xFFFE && size >= 26) format = U16(&b[body + 24]);  // extensible: the sub-format
    } else if (std::memcmp(&b[pos], "data", 4) == 0) {
      data = &b[body];
      dataSize = size;
    }
    pos = body + size + (size & 1);
  }
  if (!data || channels <= 0 || rate <= 0) {
    error = "WAVE file without format or data";
    return nullptr;
  }
  bool pcm = format == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
  bool flt = format == 3 && bits == 32;
  if (!pcm && !flt) {
    error = "unsupported WAVE encoding (format " + std::to_string(format) + ", " + std::to_string(bits) + " bits)";
    return nullptr;
  }
  std::size_t width = std::size_t(bits / 8), count = dataSize / width;
  count -= count % std::size_t(channels);
  auto clip = Create("", 0, channels, rate);
  clip->data_.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    const uint8_t* p = data + i * width;
    int16_t v = 0;
    if (flt) {
      float f;
      std::memcpy(&f, p, 4);
      v = FromFloat(f);
    } else if (bits == 8) {
      v = int16_t((int(p[0]) - 128) << 8);
    } else if (bits == 16) {
      v = int16_t(U16(p));
    } else if (bits == 24) {
      v = int16_t(U16(p + 1));
    } else {
      v = int16_t(U16(p + 2));
    }
    clip->data_[i] = v;
  }
  return clip;
}

std::unique_ptr<AudioClip> AudioClip::FromOgg(const std::vector<uint8_t>& bytes, std::string& error) {
  int channels = 0, rate = 0;
  short* out = nullptr;
  int frames = stb_vorbis_decode_memory(bytes.data(), int(bytes.size()), &channels, &rate, &out);
  if (frames < 0 || !out || channels <= 0) {
    if (out) std::free(out);
    error = "not an Ogg Vorbis file";
    return nullptr;
  }
  auto clip = Create("", 0, channels, rate);
  clip->data_.assign(out, out + std::size_t(frames) * std::size_t(channels));
  std::free(out);
  return clip;
}

}  // namespace engine
