/*
 * Level, mixing and clean-up passes over a clip's samples, done in place. Order matters: scaling
 * or mixing after Normalize changes the peak it set.
 */
#include "tools/soundgen/Buffer.h"

#include <algorithm>
#include <cmath>

namespace soundgen {

// Holds at least one sample even for zero seconds, so the averages below have something to divide
// by.
Buffer::Buffer(int sampleRate, double seconds, bool loop)
    : sampleRate_(sampleRate), loop_(loop),
      samples_(static_cast<std::size_t>(std::max(1.0, std::round(seconds * sampleRate))), 0.f) {}

void Buffer::Mix(const Buffer& other, double atSeconds, float gain) {
  const long start = IndexOf(atSeconds);
  // Add applies this buffer's own wrap or drop rule to each sample.
  for (std::size_t i = 0; i < other.size(); ++i) Add(start + static_cast<long>(i), other.samples_[i] * gain);
}

void Buffer::Scale(float gain) {
  for (float& s : samples_) s *= gain;
}

float Buffer::Peak() const {
  float peak = 0.f;
  for (float s : samples_) peak = std::max(peak, std::fabs(s));
  return peak;
}

float Buffer::Rms() const {
  double sum = 0.0;
  for (float s : samples_) sum += static_cast<double>(s) * s;
  return static_cast<float>(std::sqrt(sum / static_cast<double>(samples_.size())));
}

void Buffer::Normalize(float peak) {
  const float current = Peak();
  // Near-silence is left alone rather than divided by almost zero.
  if (current > 1e-9f) Scale(peak / current);
}

void Buffer::SoftClip(float drive) {
  // Dividing by tanh(drive) keeps an input of 1 at 1; drive must not be 0.
  const float norm = std::tanh(drive);
  for (float& s : samples_) s = std::tanh(s * drive) / norm;
}

void Buffer::FadeEdges(double inSeconds, double outSeconds) {
  const std::size_t n = samples_.size();
  const std::size_t in = std::min(n, static_cast<std::size_t>(inSeconds * sampleRate_));
  const std::size_t out = std::min(n, static_cast<std::size_t>(outSeconds * sampleRate_));
  // Over 4 samples the gains are 0, 0.25, 0.5 and 0.75.
  for (std::size_t i = 0; i < in; ++i) samples_[i] *= static_cast<float>(i) / static_cast<float>(in);
  for (std::size_t i = 0; i < out; ++i) samples_[n - 1 - i] *= static_cast<float>(i) / static_cast<float>(out);
}

void Buffer::RemoveDc() {
  double sum = 0.0;
  for (float s : samples_) sum += s;
  const float mean = static_cast<float>(sum / static_cast<double>(samples_.size()));
  for (float& s : samples_) s -= mean;
}

}  // namespace soundgen
