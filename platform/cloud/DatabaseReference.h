#pragma once
// A location in the database: read it, write it, listen to it.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/cloud/MutableData.h"
#include "platform/cloud/Query.h"
#include "platform/cloud/TransactionResult.h"
#include "platform/cloud/TransactionTask.h"
#include "platform/cloud/Variant.h"

namespace cloud {

class OnDisconnect;

class DatabaseReference : public Query {
 public:
  DatabaseReference() = default;
  DatabaseReference(std::shared_ptr<Database> database, Path path);

  /// The last key ("" at the root).
  std::string key() const { return params_.path.key(); }
  const Path& path() const { return params_.path; }
  /// A descendant by a "/" path. A refused segment gives an invalid reference (see error());
  /// it never turns into another location.
  DatabaseReference Child(std::string_view path) const;
  /// A child by one key, for keys from outside input: a "/" in it is refused, not followed.
  DatabaseReference ChildKey(std::string_view key) const;
  /// The parent (the root is its own parent).
  DatabaseReference Parent() const;
  DatabaseReference Root() const;
  /// A new child with a unique key that sorts after every key pushed before it.
  DatabaseReference Push() const;

  /// Writes a value (string, integer, double, boolean, map; null removes).
  std::shared_ptr<Task> SetValueAsync(const Variant& value) const;
  /// Writes a value given as JSON text.
  std::shared_ptr<Task> SetRawJsonValueAsync(std::string_view json) const;
  /// Writes several children at once; keys are paths below this location.
  std::shared_ptr<Task> UpdateChildrenAsync(const Variant::Map& values) const;
  std::shared_ptr<Task> RemoveValueAsync() const;
  /// Runs `handler` on the node's value and writes what it returns. The handler may first see
  /// a stale or empty value and is run again on the current value until its write wins.
  std::shared_ptr<TransactionTask> RunTransaction(std::function<TransactionResult(MutableData&)> handler) const;
  /// Writes the service makes when this client's connection is lost.
  cloud::OnDisconnect OnDisconnect() const;

  /// The path, "a/b/c".
  std::string ToString() const { return params_.path.ToString(); }
  bool operator==(const DatabaseReference& o) const {
    return database_ == o.database_ && params_.path == o.params_.path;
  }
};

}  // namespace cloud
