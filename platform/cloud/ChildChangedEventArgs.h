#pragma once
#include "platform/cloud/DataSnapshot.h"
#include "platform/cloud/DatabaseError.h"

namespace cloud {

/// A child event (added, changed or removed): the child's snapshot (for removed, its last value),
/// or an error that ends the listener.
struct ChildChangedEventArgs {
  DataSnapshot snapshot;
  DatabaseError databaseError;
};

}  // namespace cloud
