#pragma once
// Values the service fills in when it stores a write.
#include "platform/cloud/Variant.h"

namespace cloud {

struct ServerValue {
  /// Replaced by the service's time, in milliseconds since 1970 UTC, when the write is stored.
  static Variant Timestamp() { return Variant::FromMap({{".sv", "timestamp"}}); }
  /// Adds `delta` to the number stored there, atomically (the stored value counts as 0 when it is
  /// not a number).
  static Variant Increment(int64_t delta) { return Variant::FromMap({{".sv", Variant::FromMap({{"increment", delta}})}}); }
  static Variant Increment(double delta) { return Variant::FromMap({{".sv", Variant::FromMap({{"increment", delta}})}}); }
};

}  // namespace cloud
