#pragma once
// Writes clips as 16-bit PCM mono WAV files.

#include <cstdint>
#include <filesystem>
#include <vector>

namespace soundgen {

class Buffer;

/// The bytes of a 16-bit mono PCM WAV file holding the buffer (samples clamped to [-1, 1]).
std::vector<std::uint8_t> EncodeWav(const Buffer& buffer);

/// Writes the file only when its bytes differ from what is already there, so that an unchanged clip
/// keeps its time stamp; returns false when the file cannot be written.
bool WriteWavIfChanged(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);

}  // namespace soundgen
