#pragma once
// One connection to an embedded store: what a device's database client does, answering on the
// main thread. Events of a write reach every client's listeners before the write completes.
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/cloud/DatabaseBackend.h"
#include "platform/cloud/Outbox.h"
#include "platform/cloud/QueryListeners.h"

namespace cloud {

class EmbeddedStore;

class EmbeddedClient : public DatabaseBackend {
 public:
  explicit EmbeddedClient(std::shared_ptr<EmbeddedStore> store);
  /// Closing the connection lets the store apply this client's on-disconnect writes.
  ~EmbeddedClient() override;

  void Set(const Path& path, NodePtr value, Completion done) override;
  void Update(const Path& path, std::vector<std::pair<Path, NodePtr>> values, Completion done) override;
  void Get(const QueryParams& query, ReadCompletion done) override;
  void RunTransaction(const Path& path, TransactionFunction fn, TransactionCompletion done) override;
  ListenerId Listen(const QueryParams& query, ListenKind kind, EventSink sink) override;
  void Unlisten(ListenerId id) override;
  void OnDisconnectSet(const Path& path, NodePtr value, Completion done) override;
  void OnDisconnectCancel(const Path& path, Completion done) override;
  void GoOffline() override;
  void GoOnline() override;
  bool connected() const override { return connected_; }
  int64_t NowMilliseconds() const override;

  /// Called by the store after a write changed `paths`.
  void OnStoreChanged(const std::vector<Path>& paths);
  const std::shared_ptr<EmbeddedStore>& store() const { return store_; }

  /// Transactions lose at most this many times in a row before they fail.
  static constexpr int kMaxTransactionRetries = 25;

 private:
  DataSnapshot Snapshot(const QueryParams& query) const;
  void CommitTransaction(Path path, TransactionFunction fn, TransactionCompletion done, NodePtr seen, NodePtr proposed);
  void WhenOnline(std::function<void()> work);

  std::shared_ptr<EmbeddedStore> store_;
  uint64_t id_;
  bool connected_ = true;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  ListenerId lastListener_ = 0;
  QueryListeners listeners_;  // on the store's indexes
  ConnectionListeners infoListeners_;
  Outbox outbox_;
  std::map<std::string, NodePtr> transactionCache_;
};

}  // namespace cloud
