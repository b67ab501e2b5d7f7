#pragma once
#include "platform/cloud/DataSnapshot.h"
#include "platform/cloud/DatabaseError.h"

namespace cloud {

/// A value event: the whole (query) snapshot, or an error that ends the listener.
struct ValueChangedEventArgs {
  DataSnapshot snapshot;
  DatabaseError databaseError;
};

}  // namespace cloud
