#pragma once
// A mono clip being synthesised, in floating point until it is written out.

#include <cstddef>
#include <vector>

namespace soundgen {

/// Mono sample buffer; a looping buffer wraps writes past its end back to its start, so a note that
/// rings over the loop point continues at the beginning and the loop joins without a seam.
class Buffer {
 public:
  Buffer(int sampleRate, double seconds, bool loop = false);

  int sampleRate() const { return sampleRate_; }
  std::size_t size() const { return samples_.size(); }
  double duration() const { return static_cast<double>(samples_.size()) / sampleRate_; }
  bool loop() const { return loop_; }
  const std::vector<float>& samples() const { return samples_; }
  std::vector<float>& samples() { return samples_; }

  /// Sample index of a time in seconds (rounded down).
  long IndexOf(double seconds) const { return static_cast<long>(seconds * sampleRate_); }

  /// Adds v at index i: wrapped when looping, dropped when outside otherwise.
  void Add(long i, float v) {
    const long n = static_cast<long>(samples_.size());
    if (loop_) {
      i %= n;
      if (i < 0) i += n;
    } else if (i < 0 || i >= n) {
      return;
    }
    samples_[static_cast<std::size_t>(i)] += v;
  }

  /// Mixes another buffer in, starting at a time, scaled by gain.
  void Mix(const Buffer& other, double atSeconds, float gain);

  /// Multiplies every sample.
  void Scale(float gain);

  /// Largest absolute sample.
  float Peak() const;

  /// Root mean square over the whole buffer.
  float Rms() const;

  /// Scales so that the peak reaches the given level (a silent buffer stays silent).
  void Normalize(float peak);

  /// Gentle saturation, for loud hits that should stay punchy rather than clip.
  void SoftClip(float drive);

  /// Linear ramps at the edges so that a one-shot neither starts nor stops with a click.
  void FadeEdges(double inSeconds, double outSeconds);

  /// Removes any constant offset (a looping track must not drift).
  void RemoveDc();

 private:
  int sampleRate_;
  bool loop_;
  std::vector<float> samples_;
};

}  // namespace soundgen
