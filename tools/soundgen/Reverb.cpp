/*
 * Adds a room sound to a buffer in place. Each dry sample feeds eight damped combs side by side,
 * their sum goes through four all-passes in turn, and the result is added to the dry sample at the
 * wet level. The length never changes, so the tail of a one-shot is cut at its end.
 */
#include "tools/soundgen/Reverb.h"

#include <array>
#include <cstddef>

#include "tools/soundgen/Buffer.h"

namespace soundgen {

namespace {

// Reading before writing makes the delay exactly the line's length; `store` is a low-pass in the
// feedback path, so highs fade faster.
struct Comb {
  std::vector<float> line;
  std::size_t pos = 0;
  float store = 0.f;
  float Process(float x, float feedback, float damp) {
    const float out = line[pos];
    store = out * (1.f - damp) + store * damp;
    line[pos] = x + store * feedback;
    if (++pos == line.size()) pos = 0;
    return out;
  }
};

struct AllPass {
  std::vector<float> line;
  std::size_t pos = 0;
  float Process(float x) {
    const float delayed = line[pos];
    const float out = delayed - x;
    line[pos] = x + delayed * 0.5f;
    if (++pos == line.size()) pos = 0;
    return out;
  }
};

}  // namespace

Reverb::Reverb(float roomSize, float damping, float wet) : roomSize_(roomSize), damping_(damping), wet_(wet) {}

void Reverb::Apply(Buffer& buffer) const {
  // Delay lengths tuned at 44.1 kHz, scaled to the buffer's rate.
  constexpr std::array<int, 8> kCombs = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
  constexpr std::array<int, 4> kAllPasses = {556, 441, 341, 225};
  // Lengths are truncated: at 22050 Hz, 225 becomes 112. None may reach zero, as Process reads the
  // line at once.
  const double scale = buffer.sampleRate() / 44100.0;
  std::array<Comb, kCombs.size()> combs;
  for (std::size_t i = 0; i < combs.size(); ++i)
    combs[i].line.assign(static_cast<std::size_t>(kCombs[i] * scale), 0.f);
  std::array<AllPass, kAllPasses.size()> allPasses;
  for (std::size_t i = 0; i < allPasses.size(); ++i)
    allPasses[i].line.assign(static_cast<std::size_t>(kAllPasses[i] * scale), 0.f);

  // A room of 0.8 gives 0.924; staying below 1 makes the echoes die away.
  const float feedback = 0.7f + 0.28f * roomSize_;
  std::vector<float>& s = buffer.samples();
  const std::vector<float> dry = s;
  // A loop is run round twice so that the tail of its end is already in the room when it starts again.
  const int passes = buffer.loop() ? 2 : 1;
  for (int pass = 0; pass < passes; ++pass) {
    const bool keep = pass == passes - 1;
    for (std::size_t i = 0; i < dry.size(); ++i) {
      const float in = dry[i] * 0.125f;
      float out = 0.f;
      for (Comb& c : combs) out += c.Process(in, feedback, damping_);
      for (AllPass& a : allPasses) out = a.Process(out);
      if (keep) s[i] = dry[i] + out * wet_;
    }
  }
}

}  // namespace soundgen
