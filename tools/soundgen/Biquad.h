#pragma once
// Second-order filter (the usual audio-cookbook forms), used for every shaped noise and formant.

namespace soundgen {

/// Direct-form-I biquad whose coefficients may be changed while it runs (for sweeps).
class Biquad {
 public:
  enum class Type { LowPass, HighPass, BandPass };

  Biquad() = default;
  Biquad(Type type, double sampleRate, double frequency, double q) { Set(type, sampleRate, frequency, q); }

  /// Recomputes the coefficients; the state is kept so that a sweep stays smooth.
  void Set(Type type, double sampleRate, double frequency, double q);

  /// Filters one sample.
  float Process(float x) {
    const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return static_cast<float>(y);
  }

 private:
  double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
  double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

}  // namespace soundgen
