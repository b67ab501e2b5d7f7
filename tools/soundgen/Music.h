#pragma once
// The background tracks: short seamless loops, each with its own key, tempo and instruments.

#include <optional>
#include <string_view>

#include "tools/soundgen/Buffer.h"

namespace soundgen {

/// Music sits under the effects and carries less top end, so half the effects' rate keeps it small.
inline constexpr int kMusicSampleRate = 22050;

/// Synthesises the track of that MusicType name; none for an unknown name.
std::optional<Buffer> MakeMusic(std::string_view name);

}  // namespace soundgen
