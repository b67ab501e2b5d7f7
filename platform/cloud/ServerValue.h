#pragma once
// Values the service fills in when it stores a write.
#include "platform/cloud/Variant.h"

namespace cloud {

struct ServerValue {
  /// Replaced by the service's time, in milliseconds since 1970 UTC, when the write is stored.
  static Variant Timestamp() { return Variant::FromMap({{".sv", "timestamp"}}); }
};

}  // namespace cloud
