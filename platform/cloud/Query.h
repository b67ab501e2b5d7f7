#pragma once
// A read of a location's children in an order, between bounds, up to a limit; read once or
// listened to. Results are ascending; ties go by key; a last-n limit gives the last n ascending.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "platform/cloud/ChildChangedEventArgs.h"
#include "platform/cloud/DataSnapshot.h"
#include "platform/cloud/EventHandler.h"
#include "platform/cloud/QueryParams.h"
#include "platform/cloud/Task.h"
#include "platform/cloud/ValueChangedEventArgs.h"

namespace cloud {

class Database;
class DatabaseReference;
class Variant;

using ValueHandler = EventHandler<ValueChangedEventArgs>;
using ChildHandler = EventHandler<ChildChangedEventArgs>;
using DataTask = ResultTask<DataSnapshot>;

class Query {
 public:
  Query() = default;
  Query(std::shared_ptr<Database> database, QueryParams params, std::string error = {});

  /// Orders children by the value at `path` below each child (missing values first).
  Query OrderByChild(std::string_view path) const;
  Query OrderByValue() const;
  Query OrderByKey() const;
  /// Keeps children whose ordered value (or key) is at least `value`; ties are kept.
  Query StartAt(const Variant& value) const;
  /// Keeps children whose ordered value (or key) is at most `value`; ties are kept.
  Query EndAt(const Variant& value) const;
  Query LimitToFirst(std::size_t count) const;
  Query LimitToLast(std::size_t count) const;

  /// Reads the selection once.
  std::shared_ptr<DataTask> GetValueAsync() const;

  /// Value events: at once with what exists (also nothing), then on every change.
  void AddValueListener(const ValueHandler& handler) const;
  void RemoveValueListener(const ValueHandler& handler) const;
  /// Child events: added once per selected child at once, then for new ones and those entering
  /// a limited window; removed for those leaving; changed for those whose value changed.
  void AddChildAddedListener(const ChildHandler& handler) const;
  void RemoveChildAddedListener(const ChildHandler& handler) const;
  void AddChildChangedListener(const ChildHandler& handler) const;
  void RemoveChildChangedListener(const ChildHandler& handler) const;
  void AddChildRemovedListener(const ChildHandler& handler) const;
  void RemoveChildRemovedListener(const ChildHandler& handler) const;

  /// False when a path segment or a query argument was refused; every call then fails.
  bool valid() const { return database_ && error().empty(); }
  const std::string& error() const { return params_.path.valid() ? error_ : params_.path.error(); }
  DatabaseReference reference() const;
  const QueryParams& params() const { return params_; }
  const std::shared_ptr<Database>& database() const { return database_; }

 protected:
  Query WithError(std::string error) const;

  std::shared_ptr<Database> database_;
  QueryParams params_;
  std::string error_;
};

}  // namespace cloud
