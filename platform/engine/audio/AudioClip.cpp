/*
 * Turns WAV and Ogg Vorbis data into interleaved 16-bit samples, either at once from a memory
 * image or on first use from a file. The file loaders settle channels, rate and frame count first
 * and leave a closure in decode_, which data() runs once. A deferred clip puts one more stage in
 * front: Open() runs open_ once and moves the opened clip's fields, decode_ included, into this
 * one. Both WAV paths share ParseWav and DecodeWav and differ in how they fetch bytes.
 */
#include "platform/engine/audio/AudioClip.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

#include "platform/engine/Files.h"
#include "platform/engine/Log.h"

namespace engine {
namespace {
// Little-endian reads put together byte by byte, so neither the host's byte order nor the
// alignment of `p` matters.
uint32_t U32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
uint16_t U16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
int16_t FromFloat(float v) { return int16_t(std::lround(std::clamp(v, -1.f, 1.f) * 32767.f)); }

// Where a WAVE file keeps its samples and how they are encoded.
struct WavLayout {
  int format = 0, channels = 0, rate = 0, bits = 0;
  std::size_t dataOffset = 0, dataSize = 0;
  bool hasData = false;
  std::size_t width() const { return std::size_t(bits / 8); }
  /// Whole frames' samples in the data chunk.
  std::size_t count() const {
    // Drops a trailing partial frame: 1003 bytes of 16-bit stereo hold 501 samples, of which 500
    // are kept. Both divisors are nonzero only once ParseWav has accepted the layout.
    std::size_t n = dataSize / width();
    return n - n % std::size_t(channels);
  }
};

// Walks the chunks with `read(offset, size)` (which returns fewer bytes at the end of the file);
// sizes are checked against `fileSize`, so a damaged file cannot send the walk past it.
template <typename Read>
bool ParseWav(std::size_t fileSize, Read read, WavLayout& w, std::string& error) {
  std::vector<uint8_t> head = read(0, 12);
  if (head.size() < 12 || std::memcmp(head.data(), "RIFF", 4) != 0 || std::memcmp(head.data() + 8, "WAVE", 4) != 0) {
    error = "not a RIFF/WAVE file";
    return false;
  }
  // The loop condition guarantees body <= fileSize, so the subtraction that limits `size` cannot
  // wrap. The walk goes on to the end of the file, so "fmt " and "data" may come in either order.
  for (std::size_t pos = 12; pos + 8 <= fileSize;) {
    std::vector<uint8_t> chunk = read(pos, 8);
    if (chunk.size() < 8) break;
    uint32_t size = U32(&chunk[4]);
    std::size_t body = pos + 8;
    if (size > fileSize - body) size = uint32_t(fileSize - body);  // a truncated last chunk: keep what is there
    if (std::memcmp(chunk.data(), "fmt ", 4) == 0 && size >= 16) {
      // 26 bytes reach just past the two bytes at offset 24 that name the real encoding in an
      // extensible header; a plain header needs only the first 16.
      std::vector<uint8_t> f = read(body, std::min<std::size_t>(size, 26));
      if (f.size() >= 16) {
        w.format = U16(&f[0]);
        w.channels = U16(&f[2]);
        w.rate = int(U32(&f[4]));
        w.bits = U16(&f[14]);
        if (w.format == 0xFFFE && f.size() >= 26) w.format = U16(&f[24]);  // extensible: the sub-format
      }
    } else if (std::memcmp(chunk.data(), "data", 4) == 0) {
      w.dataOffset = body;
      w.dataSize = size;
      w.hasData = true;
    }
    // Chunks are padded to an even length that `size` does not count: a 5-byte body at 20 puts the
    // next header at 26.
    pos = body + size + (size & 1);
  }
  if (!w.hasData || w.channels <= 0 || w.rate <= 0) {
    error = "WAVE file without format or data";
    return false;
  }
  // Besides choosing the decoder, this check limits bits to whole nonzero bytes, which width() and
  // count() rely on.
  bool pcm = w.format == 1 && (w.bits == 8 || w.bits == 16 || w.bits == 24 || w.bits == 32);
  bool flt = w.format == 3 && w.bits == 32;
  if (!pcm && !flt) {
    error = "unsupported WAVE encoding (format " + std::to_string(w.format) + ", " + std::to_string(w.bits) + " bits)";
    return false;
  }
  return true;
}

// `count` samples of the layout's encoding at `data` (as many as `size` bytes hold).
std::vector<int16_t> DecodeWav(const WavLayout& w, const uint8_t* data, std::size_t size) {
  // `size` may be less than the layout promises, after a short read for instance; the result is
  // then shorter and the caller deals with the difference.
  std::size_t width = w.width(), count = std::min(w.count(), size / width);
  std::vector<int16_t> out(count);
  bool flt = w.format == 3;
  for (std::size_t i = 0; i < count; ++i) {
    const uint8_t* p = data + i * width;
    int16_t v = 0;
    if (flt) {
      float f;
      // Copied rather than cast, since `p` need not be aligned for a float.
      std::memcpy(&f, p, 4);
      v = FromFloat(f);
    } else if (w.bits == 8) {
      // 8-bit WAVE samples are unsigned around 128: 0 becomes -32768, 128 becomes 0 and 255
      // becomes 32512.
      v = int16_t((int(p[0]) - 128) << 8);
    } else if (w.bits == 16) {
      v = int16_t(U16(p));
    } else if (w.bits == 24) {
      // Keeps the two most significant bytes of the three; the lowest is cut off without rounding.
      // The 32-bit case below skips two bytes in the same way.
      v = int16_t(U16(p + 1));
    } else {
      v = int16_t(U16(p + 2));
    }
    out[i] = v;
  }
  return out;
}

// Channels, rate and frames of an Ogg Vorbis image without decoding it.
bool OggInfo(const std::vector<uint8_t>& bytes, int& channels, int& rate, std::size_t& frames) {
  int err = 0;
  stb_vorbis* v = stb_vorbis_open_memory(bytes.data(), int(bytes.size()), &err, nullptr);
  if (!v) return false;
  stb_vorbis_info info = stb_vorbis_get_info(v);
  channels = info.channels;
  rate = int(info.sample_rate);
  // stb_vorbis counts samples per channel here, which is what a frame is in this class.
  frames = stb_vorbis_stream_length_in_samples(v);
  stb_vorbis_close(v);
  return channels > 0 && rate > 0;
}
}  // namespace

// Out-of-range arguments are raised to the nearest usable value, so channels_ is at least 1 and
// can be divided by.
std::unique_ptr<AudioClip> AudioClip::Create(std::string name, int frames, int channels, int frequency) {
  std::unique_ptr<AudioClip> c(new AudioClip());
  c->SetName(std::move(name));
  c->channels_ = std::max(channels, 1);
  c->frequency_ = std::max(frequency, 1);
  c->frames_ = std::size_t(std::max(frames, 0));
  c->data_.assign(c->frames_ * std::size_t(c->channels_), 0);
  return c;
}

// deferred_ is set before the clip is handed out and not changed afterwards, so Open() can read it
// without a lock.
std::unique_ptr<AudioClip> AudioClip::Deferred(std::function<std::unique_ptr<AudioClip>()> open) {
  std::unique_ptr<AudioClip> c(new AudioClip());
  c->deferred_ = true;
  c->open_ = std::move(open);
  return c;
}

// Runs inside the call_once of Open(), hence at most once per clip; the fields it fills are
// mutable so that const getters can trigger it. If nothing opens, channels and frequency keep
// their defaults and data() returns an empty vector.
void AudioClip::OpenNow() const {
  std::unique_ptr<AudioClip> opened = open_ ? open_() : nullptr;
  open_ = nullptr;
  if (!opened) {
    frames_ = 0;
    return;
  }
  channels_ = opened->channels_;
  frequency_ = opened->frequency_;
  frames_ = opened->frames_;
  data_ = std::move(opened->data_);
  // Moves the pending decoder, not its result: asking a deferred clip for its length leaves the
  // samples undecoded.
  decode_ = std::move(opened->decode_);
}

// Open() has to come first, because for a deferred clip it is what supplies decode_. The second
// once-flag makes concurrent first callers wait for a single decode; clips built from memory have
// no decode_ and return data_ as it is.
const std::vector<int16_t>& AudioClip::data() const {
  Open();
  std::call_once(decoded_, [this] {
    if (!decode_) return;
    data_ = decode_();
    // Releases what the closure holds, such as the compressed bytes of an Ogg file.
    decode_ = nullptr;
    // Whatever was decoded, the clip keeps the length it was loaded with.
    data_.resize(frames_ * std::size_t(channels_), 0);
  });
  return data_;
}

std::vector<int16_t>& AudioClip::mutableData() {
  // Forces the decode now, so that a later data() cannot overwrite the caller's edits.
  data();
  // Edits may change the length; frames() follows the samples from here on.
  frames_ = data_.size() / std::size_t(channels_);
  return data_;
}

std::unique_ptr<AudioClip> AudioClip::FromWav(const std::vector<uint8_t>& b, std::string& error) {
  WavLayout w;
  auto read = [&](std::size_t offset, std::size_t size) {
    if (offset >= b.size()) return std::vector<uint8_t>();
    return std::vector<uint8_t>(b.begin() + long(offset), b.begin() + long(std::min(b.size(), offset + size)));
  };
  if (!ParseWav(b.size(), read, w, error)) return nullptr;
  auto clip = Create("", 0, w.channels, w.rate);
  // ParseWav has already cut dataSize to the end of the image, so the decoder stays inside `b`.
  clip->data_ = DecodeWav(w, b.data() + w.dataOffset, w.dataSize);
  clip->frames_ = clip->data_.size() / std::size_t(w.channels);
  return clip;
}

// Parses the headers and closes the file again; the samples are read by a closure that reopens the
// path, so a loaded clip holds no descriptor.
std::unique_ptr<AudioClip> AudioClip::FromWavFile(const std::string& path, std::string& error) {
  // Plain descriptors: a clip is opened for a few header bytes, and a stream costs more than that.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat st {};
  if (fd < 0 || ::fstat(fd, &st) != 0) {
    if (fd >= 0) ::close(fd);
    error = "cannot read " + path;
    return nullptr;
  }
  // The chunk headers are near the start: one read serves them, unless a chunk is long.
  std::vector<uint8_t> head(4096);
  ssize_t got = ::pread(fd, head.data(), head.size(), 0);
  head.resize(got > 0 ? std::size_t(got) : 0);
  auto read = [fd, &head](std::size_t offset, std::size_t size) {
    if (offset + size <= head.size())
      return std::vector<uint8_t>(head.begin() + long(offset), head.begin() + long(offset + size));
    // Reads beyond the buffered head go to the file. A failed or short read returns fewer bytes,
    // which ParseWav takes as the end.
    std::vector<uint8_t> out(size);
    ssize_t n = ::pread(fd, out.data(), size, off_t(offset));
    out.resize(n > 0 ? std::size_t(n) : 0);
    return out;
  };
  WavLayout w;
  bool ok = ParseWav(std::size_t(st.st_size), read, w, error);
  ::close(fd);
  if (!ok) return nullptr;
  auto clip = Create("", 0, w.channels, w.rate);
  clip->data_.clear();
  clip->frames_ = w.count() / std::size_t(w.channels);
  // Captures by value, since the closure outlives this call.
  clip->decode_ = [path, w] {
    std::vector<uint8_t> bytes(w.count() * w.width());
    std::size_t got = 0;
    if (int f = ::open(path.c_str(), O_RDONLY | O_CLOEXEC); f >= 0) {
      // pread may deliver less than was asked for, so it is repeated until the data is complete,
      // the file ends or an error occurs.
      while (got < bytes.size()) {
        ssize_t n = ::pread(f, bytes.data() + got, bytes.size() - got, off_t(w.dataOffset + got));
        if (n <= 0) break;
        got += std::size_t(n);
      }
      ::close(f);
    }
    if (got < bytes.size()) Log::Error("sound file changed or unreadable: " + path);
    // Decodes what arrived and data() pads the rest with zeros: 3000 of 4000 bytes of 16-bit
    // stereo give 1500 samples, then 500 of silence.
    return DecodeWav(w, bytes.data(), got);
  };
  return clip;
}

std::unique_ptr<AudioClip> AudioClip::FromOgg(const std::vector<uint8_t>& bytes, std::string& error) {
  int channels = 0, rate = 0;
  short* out = nullptr;
  // Returns frames per channel, negative on failure. `out` is allocated by the library and has to
  // be freed here on both paths.
  int frames = stb_vorbis_decode_memory(bytes.data(), int(bytes.size()), &channels, &rate, &out);
  if (frames < 0 || !out || channels <= 0) {
    if (out) std::free(out);
    error = "not an Ogg Vorbis file";
    return nullptr;
  }
  auto clip = Create("", 0, channels, rate);
  clip->data_.assign(out, out + std::size_t(frames) * std::size_t(channels));
  clip->frames_ = std::size_t(frames);
  std::free(out);
  return clip;
}

std::unique_ptr<AudioClip> AudioClip::FromOggFile(const std::string& path, std::string& error) {
  auto text = files::ReadFile(path);
  if (!text) {
    error = "cannot read " + path;
    return nullptr;
  }
  // Shared because std::function needs a copyable closure, and a copy should not duplicate the
  // file. The compressed bytes stay in memory until data() drops the closure.
  auto bytes = std::make_shared<std::vector<uint8_t>>(text->begin(), text->end());
  int channels = 0, rate = 0;
  std::size_t frames = 0;
  if (!OggInfo(*bytes, channels, rate, frames)) {
    error = "not an Ogg Vorbis file";
    return nullptr;
  }
  auto clip = Create("", 0, channels, rate);
  clip->data_.clear();
  clip->frames_ = frames;
  clip->decode_ = [bytes, path] {
    std::string error;
    auto decoded = FromOgg(*bytes, error);
    if (!decoded) {
      Log::Error("sound file cannot be decoded: " + path);
      // An empty result still yields a clip of the announced length, since data() fills it with
      // silence.
      return std::vector<int16_t>();
    }
    return std::move(decoded->data_);
  };
  return clip;
}

}  // namespace engine
