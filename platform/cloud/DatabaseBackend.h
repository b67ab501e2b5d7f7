#pragma once
// What a database service must do for the front end (Database, DatabaseReference, Query).
// The embedded store implements it; a client of the hosted service (REST writes and reads, the
// event stream for listeners) can implement it later without any caller changing.
//
// Contract: every call is made on the main thread and returns at once; every completion and
// event sink is later called on the main thread (engine::MainThread), in completion order, and
// exactly once for completions. Paths and values reaching a backend are already validated.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/cloud/DataSnapshot.h"
#include "platform/cloud/DatabaseError.h"
#include "platform/cloud/Node.h"
#include "platform/cloud/Path.h"
#include "platform/cloud/QueryParams.h"
#include "platform/cloud/TransactionResult.h"

namespace cloud {

class MutableData;

/// The kinds of listener a query can carry.
enum class ListenKind { Value, ChildAdded, ChildChanged, ChildRemoved };

/// One event for one listener.
struct QueryEvent {
  ListenKind kind = ListenKind::Value;
  DataSnapshot snapshot;
  DatabaseError error;  // set once when the listener is cancelled by the service
};

class DatabaseBackend {
 public:
  using Completion = std::function<void(DatabaseError)>;
  using ReadCompletion = std::function<void(DatabaseError, DataSnapshot)>;
  using TransactionFunction = std::function<TransactionResult(MutableData&)>;
  using TransactionCompletion = std::function<void(DatabaseError, bool committed, DataSnapshot)>;
  using EventSink = std::function<void(const QueryEvent&)>;
  using ListenerId = uint64_t;

  virtual ~DatabaseBackend() = default;

  /// Replaces the value at `path`; a null node removes it. Server-value placeholders inside
  /// `value` are resolved by the service.
  virtual void Set(const Path& path, NodePtr value, Completion done) = 0;
  /// Writes several descendants of `path` at once (paths relative to it; null removes).
  virtual void Update(const Path& path, std::vector<std::pair<Path, NodePtr>> values, Completion done) = 0;
  /// Reads the query's selection once.
  virtual void Get(const QueryParams& query, ReadCompletion done) = 0;
  /// Runs `fn` (on the main thread) on the node's value, first perhaps on a stale or empty one,
  /// and again on the current value until its write wins or it aborts.
  virtual void RunTransaction(const Path& path, TransactionFunction fn, TransactionCompletion done) = 0;
  /// Starts a listener. Value: an event at once with what exists, then on every change. Child
  /// kinds: an added event per selected child at once, then per change; under a limit, entries
  /// leaving the window are removed and entries entering it added.
  virtual ListenerId Listen(const QueryParams& query, ListenKind kind, EventSink sink) = 0;
  /// Stops a listener; no event of it is delivered afterwards, even one already queued.
  virtual void Unlisten(ListenerId id) = 0;
  /// Registers a write that the service makes when it loses this client (a null node removes).
  virtual void OnDisconnectSet(const Path& path, NodePtr value, Completion done) = 0;
  /// Drops the registered on-disconnect writes at or below `path`.
  virtual void OnDisconnectCancel(const Path& path, Completion done) = 0;
  /// Drops the connection (the service applies the on-disconnect writes); calls wait until online.
  virtual void GoOffline() = 0;
  virtual void GoOnline() = 0;
  virtual bool connected() const = 0;
  /// Milliseconds since 1970 (UTC) on this client's clock; used for push keys.
  virtual int64_t NowMilliseconds() const = 0;
};

}  // namespace cloud
