#pragma once
#include "platform/engine/DateTime.h"

namespace cloud {

enum class LastFetchStatus { Success, Failure, Pending };
enum class FetchFailureReason { Invalid, Throttled, Error };

/// What the last remote-configuration fetch did.
struct ConfigInfo {
  LastFetchStatus lastFetchStatus = LastFetchStatus::Pending;
  FetchFailureReason lastFetchFailureReason = FetchFailureReason::Invalid;
  /// When a throttled fetch may be tried again (UTC).
  engine::DateTime throttledEndTime;
  /// When the last successful fetch happened (UTC).
  engine::DateTime fetchTime;
};

}  // namespace cloud
