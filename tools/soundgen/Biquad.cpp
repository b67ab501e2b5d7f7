/*
 * Turns a filter type, cutoff and Q into normalised second-order coefficients for the per-sample
 * recurrence in Process.
 */
#include "tools/soundgen/Biquad.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace soundgen {

void Biquad::Set(Type type, double sampleRate, double frequency, double q) {
  // Stays below half the sample rate: 30000 Hz at 44100 becomes 19845.
  const double f = std::clamp(frequency, 10.0, sampleRate * 0.45);
  const double w = 2.0 * std::numbers::pi * f / sampleRate;
  const double cw = std::cos(w);
  const double alpha = std::sin(w) / (2.0 * std::max(q, 0.05));
  double b0 = 0, b1 = 0, b2 = 0;
  switch (type) {
    case Type::LowPass:
      b0 = (1 - cw) / 2;
      b1 = 1 - cw;
      b2 = (1 - cw) / 2;
      break;
    case Type::HighPass:
      b0 = (1 + cw) / 2;
      b1 = -(1 + cw);
      b2 = (1 + cw) / 2;
      break;
    case Type::BandPass:  // 0 dB at the centre
      b0 = alpha;
      b1 = 0;
      b2 = -alpha;
      break;
  }
  // Dividing by a0 here spares Process a division per sample.
  const double a0 = 1 + alpha;
  b0_ = b0 / a0;
  b1_ = b1 / a0;
  b2_ = b2 / a0;
  a1_ = -2 * cw / a0;
  a2_ = (1 - alpha) / a0;
}

}  // namespace soundgen
