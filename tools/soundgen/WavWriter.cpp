/*
 * Turns a Buffer into the bytes of a WAV file in memory, then puts those bytes on disk. Encoding
 * is separate from writing, so the writer can compare the complete new content with the old file
 * before it touches anything.
 */
#include "tools/soundgen/WavWriter.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <system_error>

#include "tools/soundgen/Buffer.h"

namespace soundgen {

namespace {

// Low byte first, as WAV requires, whatever the host's byte order.
void Put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
  out.push_back(static_cast<std::uint8_t>(v & 0xff));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>((v >> (8 * i)) & 0xff));
}

void PutTag(std::vector<std::uint8_t>& out, const char* tag) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(tag[i]));
}

}  // namespace

std::vector<std::uint8_t> EncodeWav(const Buffer& buffer) {
  const auto& samples = buffer.samples();
  const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
  const std::uint32_t rate = static_cast<std::uint32_t>(buffer.sampleRate());
  std::vector<std::uint8_t> out;
  out.reserve(44 + dataBytes);
  PutTag(out, "RIFF");
  // Counts what follows the first 8 bytes: 100 samples give 36 + 200 = 236.
  Put32(out, 36 + dataBytes);
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  Put32(out, 16);
  Put16(out, 1);  // PCM
  Put16(out, 1);  // mono
  Put32(out, rate);
  // Bytes per second, at two bytes a sample.
  Put32(out, rate * 2);
  Put16(out, 2);
  Put16(out, 16);
  PutTag(out, "data");
  Put32(out, dataBytes);
  for (float s : samples) {
    // Clamping first keeps the cast in range. Full scale is symmetric, -32767 to 32767, and 0.5
    // becomes 16384.
    const long v = std::lround(std::clamp(s, -1.f, 1.f) * 32767.f);
    Put16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(v)));
  }
  return out;
}

bool WriteWavIfChanged(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened counts as changed and is written.
    if (in) {
      const std::vector<std::uint8_t> old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      if (old == bytes) return true;
    }
  }
  // Written beside the target and renamed, so that a reader never sees half a clip.
  std::filesystem::path temp = path;
  temp += ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) return false;
  }
  // The stream's scope has ended, so the temporary file is closed before the rename.
  std::error_code ec;
  std::filesystem::rename(temp, path, ec);
  return !ec;
}

}  // namespace soundgen
