#pragma once
// One connection to an embedded store: what a device's database client does, answering on the
// main thread. Events of a write reach every client's listeners before the write completes.
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/cloud/DatabaseBackend.h"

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
  struct Entry {
    uint64_t version;
    NodePtr node;
  };
  struct Listener {
    QueryParams params;
    ListenKind kind;
    EventSink sink;
    std::shared_ptr<bool> active;
    bool initialized = false;
    bool exists = false;
    uint64_t version = 0;                          // plain value listeners
    std::map<std::string, Entry, KeyLess> window;  // everything else
  };

  /// Queues an event; FlushEvents posts the queue so that one change gives removed events
  /// first, then added, changed and value events, as the hosted service orders them.
  void Post(const Listener& l, QueryEvent event);
  void FlushEvents();
  void Refresh(Listener& l, const Path* changed);
  void RefreshChild(Listener& l, const std::string& key);
  bool SlideWindow(Listener& l, const NodePtr* found, const std::string& key);
  DataSnapshot WindowSnapshot(const Listener& l) const;
  DataSnapshot Snapshot(const QueryParams& query) const;
  void CommitTransaction(Path path, TransactionFunction fn, TransactionCompletion done, NodePtr seen, NodePtr proposed);
  void WhenOnline(std::function<void()> work);

  std::shared_ptr<EmbeddedStore> store_;
  uint64_t id_;
  bool connected_ = true;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  ListenerId lastListener_ = 0;
  std::map<ListenerId, Listener> listeners_;
  std::deque<std::function<void()>> outbox_;
  std::map<std::string, NodePtr> transactionCache_;
  struct Pending {
    int rank;
    std::shared_ptr<bool> active;
    EventSink sink;
    QueryEvent event;
  };
  std::vector<Pending> pending_;
};

}  // namespace cloud
