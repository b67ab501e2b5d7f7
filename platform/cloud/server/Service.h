#pragma once
// The local cloud server's work, apart from sockets: the hosted database's REST and streaming
// protocol over one tree kept in memory and in SQLite, anonymous sign-in, the rules, and the
// extensions the REST protocol lacks (under "/.", which no data key can start with):
//   POST   /.auth/anonymous.json               a new user: {"uid", "token"}
//   GET    /.lsession.json  (event stream)     a connection session: first event {"id": <session>}
//   DELETE /.lsession/<id>.json                ends the session (its on-disconnect writes are made)
//   PUT    /.lsession/<id>/ondisconnect/<path>.json   a write made when the session ends
//   DELETE /.lsession/<id>/ondisconnect/<path>.json   drops those at or below the path
//   POST   /.lsession/<id>/sync.json           every stream of the session gets a keep-alive whose id
//                                              is the latest write's number (all before it arrived)
//   GET    /.lsession/ping.json                {"instance": <the folder's server instance>}
//   PUT    /.test/clock.json  (test mode)      the server's clock in ms since 1970 UTC; null: real time
// Every accepted write answers its number in the X-Longshot-Version header, and every event carries
// the number of the write it shows as its id, so a client can tell when its streams have caught up.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "platform/cloud/DataSnapshot.h"
#include "platform/cloud/Node.h"
#include "platform/cloud/PushIdGenerator.h"
#include "platform/cloud/QueryIndex.h"
#include "platform/cloud/QueryParams.h"
#include "platform/cloud/server/Caller.h"
#include "platform/cloud/server/EventStream.h"
#include "platform/cloud/server/Http.h"

namespace cloud::server {

class Rules;
class Storage;

class Service {
 public:
  struct Options {
    std::string folder;     // holds cloud.db
    std::string rulesFile;  // "" allows every request
    bool testMode = false;  // offers /.test/clock
    std::size_t maxBodyBytes = 16u << 20;
    std::size_t maxStreamsPerUser = 200;
    std::size_t maxQueuedBytes = 32u << 20;  // per stream, before a slow reader is dropped
  };

  /// Opens the folder's store (making the folder and store when new) and the rules; nullptr with the
  /// reason on failure. Writes left for connections of an earlier run are made now.
  static std::unique_ptr<Service> Open(const Options& options, std::string* error);
  ~Service();

  /// Answers one request that is not an event stream.
  HttpResponse Handle(const HttpRequest& request);
  /// True for a GET asking for "text/event-stream".
  static bool WantsStream(const HttpRequest& request);
  /// Opens an event stream for a GET that asked for one; nullptr with the refusal in `refusal`.
  std::shared_ptr<EventStream> OpenStream(const HttpRequest& request, HttpResponse& refusal);
  /// The text of a keep-alive event.
  static std::string KeepAlive();

  /// A token that passes every rule (the admin's); kept by the server program in its folder.
  const std::string& adminToken() const { return adminToken_; }
  /// A random id of this folder's server, fixed for its life.
  const std::string& instance() const { return instance_; }
  /// Open connection sessions.
  std::size_t sessionCount() const;
  /// Ends every stream (the server is stopping).
  void Shutdown();
  /// Milliseconds since 1970 UTC on the server's clock.
  int64_t Now() const;

 private:
  struct Listen {
    std::shared_ptr<EventStream> out;
    QueryParams query;
    Caller caller;
    std::string session;
  };
  struct Session {
    Caller caller;
    std::shared_ptr<EventStream> out;
    std::set<EventStream*> streams;
    int64_t nextSeq = 1;
    struct Write {
      int64_t seq;
      Path path;
      NodePtr value;
    };
    std::vector<Write> onDisconnect;
  };
  struct Outcome {
    bool refused = false;
    HttpResponse refusal;
    uint64_t version = 0;
  };
  using Writes = std::vector<std::pair<Path, NodePtr>>;
  // An event for one stream, held until the write it shows is stored.
  struct Event {
    std::shared_ptr<EventStream> out;
    std::shared_ptr<const std::string> text;
    bool last = false;  // the stream ends after it
  };
  // A change applied to the tree in memory and not stored yet: what to put back, and its events.
  struct Applied {
    std::vector<std::pair<Path, NodePtr>> old;
    std::vector<Path> changed;
    std::vector<Event> events;
  };
  // One write request waiting for its commit. Requests that arrive while a commit runs are made in
  // the next one, one after another in memory and in a single store transaction, each answered
  // once that is stored (so a busy server pays one transaction and one lock for many writes).
  struct Job {
    const Caller* caller;
    Writes writes;
    const std::string* ifMatch;
    std::function<void(const Outcome&)> answer;  // under the lock, right after the job's change
    Outcome outcome;
    bool done = false;
  };

  // The service's lock. Streams given events under it are woken once it is released: a write's
  // readers then send while the next write is made, rather than taking the processor from the
  // writer that holds the lock (which, with many streams, made every write wait for all of them).
  class Lock {
   public:
    explicit Lock(const Service& s) : service_(s), lock_(s.mutex_) {}
    ~Lock();
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

   private:
    const Service& service_;
    std::unique_lock<std::mutex> lock_;
  };

  Service() = default;
  /// The caller named by the request's token; none for a token that is not valid.
  std::optional<Caller> Identify(const HttpRequest& r) const;
  HttpResponse HandleData(const HttpRequest& r, const Caller& caller);
  HttpResponse HandleExtension(const HttpRequest& r, const Caller& caller);
  HttpResponse Read(const HttpRequest& r, const Caller& caller, const Path& path);
  HttpResponse SignUp();
  /// Applies `writes` as one change (rules checked unless `checkRules` is false), under the lock.
  /// With `ifMatch`, only while the value at writes[0] still has that ETag; with `dryRun`, only
  /// checks it.
  Outcome CommitLocked(const Caller& caller, Writes writes, bool checkRules, const std::string* ifMatch = nullptr,
                       bool dryRun = false);
  /// Makes the change in memory (the next version) and derives its events, storing nothing.
  Outcome ApplyLocked(const Caller& caller, Writes writes, bool checkRules, const std::string* ifMatch, bool dryRun,
                      Applied& applied);
  /// Stores the changes applied since `before` in one transaction and sends their events; puts
  /// them all back (the reason in `why`) when they cannot be stored.
  bool StoreLocked(std::vector<Applied>& applied, uint64_t before, std::string& why);
  /// Runs `job` in the next group commit and returns once it is stored or refused.
  void Submit(Job& job);
  void CommitBatch(const std::vector<Job*>& batch);
  void NotifyLocked(const NodePtr& root, const std::vector<Path>& paths, uint64_t version, std::vector<Event>& out);
  std::pair<const char*, std::string> StreamEventLocked(const Listen& l, const NodePtr& root,
                                                        const std::vector<Path>& paths);
  void EndSessionLocked(std::string id);  // by value: callers pass a key of the map it erases from
  void StreamEnded(EventStream* stream);
  bool CanReadLocked(const NodePtr& root, const Path& path, const Caller& caller) const;
  /// The query's selection of `root` (the current tree), through an index for a value or child order.
  DataSnapshot SelectLocked(const NodePtr& root, const QueryParams& query);
  std::string NewId(std::size_t bytes);

  Options options_;
  std::unique_ptr<Storage> storage_;
  std::unique_ptr<Rules> rules_;
  mutable std::mutex mutex_;
  mutable std::vector<std::shared_ptr<EventStream>> wakes_;  // streams to wake when the lock is released
  NodePtr root_;
  uint64_t version_ = 0;
  std::mutex commitMutex_;  // guards the three below
  std::condition_variable committed_;
  std::vector<Job*> commitQueue_;
  bool committing_ = false;
  // Apart from the service's lock, which a commit holds: every request looks up its token.
  mutable std::mutex tokensMutex_;
  std::map<std::string, std::string> tokens_;  // token hash -> uid
  std::mutex pushIdsMutex_;
  std::map<EventStream*, Listen> listens_;
  std::map<std::string, Session> sessions_;
  std::map<std::string, std::size_t> streamsPerUser_;
  QueryIndexes indexes_;
  PushIdGenerator pushIds_;
  std::mt19937_64 random_{std::random_device{}()};
  std::atomic<bool> clockSet_{false};
  std::atomic<int64_t> clockMs_{0};
  std::string adminToken_, adminHash_, instance_;
};

}  // namespace cloud::server
