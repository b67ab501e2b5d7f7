#pragma once
#include "platform/cloud/DataSnapshot.h"
#include "platform/cloud/Task.h"

namespace cloud {

/// A transaction's outcome: succeeded with the committed snapshot, or faulted (also when the
/// handler aborted: error code TransactionAborted) or cancelled.
class TransactionTask : public ResultTask<DataSnapshot> {
 public:
  /// True when the handler's value was written.
  bool committed() const { return committed_; }
  void SetCommitted(bool c) { committed_ = c; }

 private:
  bool committed_ = false;
};

}  // namespace cloud
