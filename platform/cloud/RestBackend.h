#pragma once
// A client of a server speaking the hosted database's REST and streaming protocol (the local
// longshot-cloud, or the hosted service): writes and reads are requests, sent in order; listeners
// of one query share an event stream, whose location this client mirrors and derives events from
// exactly as the embedded client does. A connection session (an extension of the local server)
// carries the on-disconnect writes and ".info/connected". Everything completes on the main thread;
// a write completes only once this client's streams on its location have shown it, so its events
// come before its completion, as with the embedded store.
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/cloud/DatabaseBackend.h"
#include "platform/cloud/Outbox.h"
#include "platform/cloud/QueryListeners.h"
#include "platform/cloud/RestTransport.h"

namespace cloud {

class ServerConnection;

class RestBackend : public DatabaseBackend {
 public:
  explicit RestBackend(std::shared_ptr<ServerConnection> server);
  /// Ends the session at once, so the server makes this client's on-disconnect writes.
  ~RestBackend() override;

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

  /// Runs `done` on the main thread once every call made so far has been answered and every stream
  /// has shown the server's latest write (for tests that let the world settle).
  void Sync(std::function<void()> done);
  /// True when no call waits for an answer (calls held while offline aside).
  bool idle() const;
  const std::shared_ptr<ServerConnection>& server() const { return server_; }

  /// Transactions lose at most this many times in a row before they fail.
  static constexpr int kMaxTransactionRetries = 25;

  struct Event;

 private:
  struct Stream {
    QueryParams params;
    uint64_t transfer = 0;    // 0 while not open
    uint64_t generation = 0;  // events of an earlier connection of it are dropped
    bool ready = false;       // its first event has come
    uint64_t lastId = 0;      // the latest write it has shown
    NodePtr root;             // the mirror: the streamed data at its place in the tree
    uint64_t version = 0;
    QueryListeners listeners;
    std::set<ListenerId> ids;
    int failures = 0;
  };
  struct Held {
    uint64_t version;
    std::set<std::string> streams;  // still to show that write
    std::function<void()> complete;
  };

  void OnMain(std::function<void()> fn);
  std::string Url(const std::string& location, std::vector<std::pair<std::string, std::string>> args = {}) const;
  /// Sends in order; `touches` are the paths a write changes.
  void Send(std::string method, std::string url, std::string body, std::vector<std::string> headers,
            std::function<void(const RestTransport::Response&)> done, std::vector<Path> touches = {});
  bool Blocked(const std::vector<Path>& touches) const;
  void SendHeld();
  /// Completes in order, after this client's streams related to `paths` have shown `version`.
  void Complete(uint64_t version, const std::vector<Path>& paths, std::function<void()> complete);
  void ReleaseHeld();
  void WhenOnline(std::function<void()> work);

  void Connect();
  void OpenSession();
  void SessionEvent(uint64_t generation, const Event& e);
  void SessionEnded(uint64_t generation, const RestTransport::Response& r);
  void Retry();

  void Open(const std::string& key, Stream& s);
  void StreamEvent(const std::string& key, uint64_t generation, const Event& e);
  void StreamEnded(const std::string& key, uint64_t generation, const RestTransport::Response& r);
  void DropStream(const std::string& key, const DatabaseError* error);
  void CloseStreams();

  void StartTransaction(const Path& path, TransactionFunction fn, TransactionCompletion done);
  void Attempt(Path path, TransactionFunction fn, TransactionCompletion done, NodePtr seen, NodePtr proposed,
               std::string etag, int attempt);

  std::shared_ptr<ServerConnection> server_;
  std::unique_ptr<RestTransport> transport_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  bool connected_ = false;
  bool offline_ = false;
  bool connecting_ = false;
  std::string session_;
  uint64_t sessionTransfer_ = 0;
  uint64_t sessionGeneration_ = 0;
  int failures_ = 0;
  int inFlight_ = 0;
  Outbox outbox_;
  std::deque<Held> held_;
  struct HeldSend {
    std::vector<Path> touches;
    std::function<void()> go;
  };
  std::deque<HeldSend> heldSends_;  // requests waiting for a stream to open
  ListenerId lastListener_ = 0;
  std::map<std::string, std::unique_ptr<Stream>> streams_;  // by query
  std::map<ListenerId, std::string> listenerStream_;
  ConnectionListeners infoListeners_;
  std::map<std::string, NodePtr> transactionCache_;  // the last value a transaction saw per node
  std::map<std::string, std::deque<std::function<void()>>> transactionQueue_;  // one at a time per node
};

}  // namespace cloud
