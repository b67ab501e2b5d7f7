#pragma once
// A client of the realtime database. The default one uses the embedded store in the data
// directory, so the game runs on one machine with no server; tests open more clients on one
// store and make any kind of call fail, hang or find the service offline.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/cloud/DatabaseBackend.h"
#include "platform/cloud/DatabaseReference.h"
#include "platform/cloud/FaultPlan.h"
#include "platform/cloud/PushIdGenerator.h"

namespace cloud {

class ServerConnection;

/// The kinds of call a fault can be set for.
enum class DatabaseOperation { Set, Update, Remove, Transaction, Get, Listen, OnDisconnect };

class Database : public std::enable_shared_from_this<Database> {
 public:
  /// The device's client: of the server set with ServerConnection::SetDefault (--cloud-dir,
  /// --cloud), else of the embedded store in <data directory>/cloud.
  static std::shared_ptr<Database> DefaultInstance();
  /// Closes the default client (its on-disconnect writes are made); the next call opens anew.
  static void ResetDefaultInstance();
  /// A new client of the store kept in `folder` (shared with every client open on it).
  static std::shared_ptr<Database> OpenEmbedded(const std::string& folder);
  /// A new network client of `server` (its own connection session).
  static std::shared_ptr<Database> OpenServer(std::shared_ptr<ServerConnection> server);
  /// A client on any backend.
  static std::shared_ptr<Database> Create(std::unique_ptr<DatabaseBackend> backend);
  ~Database();

  DatabaseReference RootReference();
  /// A reference by "/" path ("" is the root; ".info/connected" is the connection state).
  DatabaseReference GetReference(std::string_view path);

  /// Drops the connection: the service makes this client's on-disconnect writes and
  /// ".info/connected" turns false; calls wait until GoOnline.
  void GoOffline();
  void GoOnline();
  bool connected() const { return backend_->connected(); }
  /// Accepted for the callers; this client keeps no disk cache of its own either way.
  void SetPersistenceEnabled(bool enabled) { persistenceEnabled_ = enabled; }
  bool persistenceEnabled() const { return persistenceEnabled_; }

  /// Faults for tests, per kind of call.
  FaultPlan<DatabaseOperation>& faults() { return faults_; }
  /// Lets every call held by a Hang fault go ahead now.
  void ReleaseHeld();
  std::size_t heldCount() const { return held_.size(); }
  DatabaseBackend& backend() { return *backend_; }

  // --- used by Query, DatabaseReference and OnDisconnect ---
  using AnyHandler = std::variant<ValueHandler, ChildHandler>;
  static std::shared_ptr<DataTask> Get(const Query& query);
  static void AddListener(const Query& query, ListenKind kind, AnyHandler handler);
  static void RemoveListener(const Query& query, ListenKind kind, const AnyHandler& handler);
  static std::shared_ptr<Task> Write(const DatabaseReference& ref, DatabaseOperation op,
                                     std::vector<std::pair<Path, NodePtr>> values, DatabaseError error);
  static std::shared_ptr<TransactionTask> Transaction(const DatabaseReference& ref,
                                                      std::function<TransactionResult(MutableData&)> handler);
  static std::shared_ptr<Task> OnDisconnectWrite(const DatabaseReference& ref, bool cancel, NodePtr value,
                                                 DatabaseError error);
  std::string NextPushKey();

 private:
  explicit Database(std::unique_ptr<DatabaseBackend> backend);
  struct Registration {
    std::string query;
    ListenKind kind;
    AnyHandler handler;
    DatabaseBackend::ListenerId id = 0;
    std::shared_ptr<bool> active;
  };
  /// Runs `start`, or answers through `fail` (posted) as the fault for `op` says.
  void Dispatch(DatabaseOperation op, std::function<void()> start, std::function<void(DatabaseError)> fail);
  void Deliver(const Registration& r, const QueryEvent& event);

  std::unique_ptr<DatabaseBackend> backend_;
  FaultPlan<DatabaseOperation> faults_;
  std::vector<std::function<void()>> held_;
  std::vector<Registration> registrations_;
  PushIdGenerator pushIds_;
  bool persistenceEnabled_ = true;
};

}  // namespace cloud
