#pragma once
// Small seeded generator: the standard distributions differ between library versions, and every
// build must write the same bytes.

#include <cstdint>
#include <string_view>

namespace soundgen {

/// xorshift64* generator with its own uniform helpers.
class Rng {
 public:
  explicit Rng(std::uint64_t seed) : state_(seed ? seed : 0x9E3779B97F4A7C15ull) {}

  /// A generator seeded from a clip name, so each clip's noise is its own and stable.
  static Rng ForName(std::string_view name) {
    std::uint64_t h = 1469598103934665603ull;
    for (char c : name) {
      h ^= static_cast<unsigned char>(c);
      h *= 1099511628211ull;
    }
    return Rng(h);
  }

  /// Next raw 64-bit value.
  std::uint64_t Next() {
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    return state_ * 2685821657736338717ull;
  }

  /// Uniform in [0, 1).
  double Unit() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }

  /// Uniform in [-1, 1).
  float Bipolar() { return static_cast<float>(Unit() * 2.0 - 1.0); }

  /// Uniform in [lo, hi).
  double Range(double lo, double hi) { return lo + (hi - lo) * Unit(); }

  /// Uniform integer in [lo, hi].
  int Int(int lo, int hi) { return lo + static_cast<int>(Unit() * (hi - lo + 1)); }

 private:
  std::uint64_t state_;
};

}  // namespace soundgen
