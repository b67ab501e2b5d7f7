#pragma once
// Writes registered now and made by the service when it loses this client.
#include <memory>

#include "platform/cloud/DatabaseReference.h"
#include "platform/cloud/Task.h"

namespace cloud {

class OnDisconnect {
 public:
  explicit OnDisconnect(DatabaseReference reference) : reference_(std::move(reference)) {}
  /// Completes once registered; the value is written at disconnect (server values resolved then).
  std::shared_ptr<Task> SetValue(const Variant& value) const;
  std::shared_ptr<Task> RemoveValue() const;
  /// Drops what was registered at or below this location.
  std::shared_ptr<Task> Cancel() const;

 private:
  DatabaseReference reference_;
};

}  // namespace cloud
