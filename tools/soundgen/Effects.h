#pragma once
// The game's sound effects, one recipe per clip name.

#include <optional>
#include <string_view>

#include "tools/soundgen/Buffer.h"

namespace soundgen {

/// Sample rate of every effect: shots, glass and coins need the top octave.
inline constexpr int kEffectSampleRate = 44100;

/// Synthesises the effect of that name (a SoundType name or a "_NoPoints" clip); none for an unknown name.
std::optional<Buffer> MakeEffect(std::string_view name);

/// Whether the effect is made to be looped (its end runs into its start without a seam).
bool IsLoopedEffect(std::string_view name);

}  // namespace soundgen
