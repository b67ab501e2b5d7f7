#pragma once
// A small room (parallel combs into series all-passes), enough to give hits and tracks a space.

#include <vector>

namespace soundgen {

class Buffer;

/// Schroeder-style reverb applied in place; on a looping buffer the tail wraps into the start.
class Reverb {
 public:
  /// roomSize in [0, 1) sets the decay, damping in [0, 1) darkens the tail, wet is the tail's level.
  Reverb(float roomSize, float damping, float wet);

  /// Adds the reverberated signal to the buffer.
  void Apply(Buffer& buffer) const;

 private:
  float roomSize_;
  float damping_;
  float wet_;
};

}  // namespace soundgen
