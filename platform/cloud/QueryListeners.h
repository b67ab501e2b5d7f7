#pragma once
// The listeners one client keeps on one tree, and the events each change of the tree gives them.
// The embedded client (on the store's tree) and the network client (on its mirror of a streamed
// location) both derive their events here, so both order them the same way.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/cloud/DatabaseBackend.h"

namespace cloud {

class QueryIndexes;

class QueryListeners {
 public:
  using ListenerId = DatabaseBackend::ListenerId;
  using EventSink = DatabaseBackend::EventSink;

  QueryListeners() = default;
  /// Listeners whose selections go through the tree's `indexes` (kept up to date by its owner).
  explicit QueryListeners(QueryIndexes* indexes) : indexes_(indexes) {}
  ~QueryListeners();

  /// Adds a listener; its first events come with the next Refresh or RefreshAll.
  void Add(ListenerId id, const QueryParams& query, ListenKind kind, EventSink sink);
  /// Removes a listener; none of its events is delivered afterwards, even one already posted.
  void Remove(ListenerId id);
  bool empty() const { return listeners_.empty(); }
  /// Looks at one listener (or every one) again: first events, or catching up after a gap.
  void Refresh(ListenerId id, const NodePtr& root);
  void RefreshAll(const NodePtr& root);
  /// After a write changed `paths` (absolute) below `root`.
  void OnChanged(const NodePtr& root, const std::vector<Path>& paths);
  /// Ends every listener with `error` (the service refused or cancelled them).
  void Cancel(const DatabaseError& error);
  /// Posts the queued events to the main thread: removed first, then added, changed and value
  /// events, as the hosted service orders the events of one change.
  void Flush();

  /// The query's selection below `root`, with its children in query order.
  static DataSnapshot Select(const NodePtr& root, const QueryParams& query);
  /// The same of `node`, the value at the query's location.
  static DataSnapshot SelectIn(const NodePtr& node, const QueryParams& query);
  /// The snapshot of `selected` (children of `node`, the value at the query's location, in query order).
  static DataSnapshot SnapshotOf(const NodePtr& node, const QueryParams& query,
                                 const std::vector<QueryParams::Entry>& selected);

 private:
  struct Entry {
    uint64_t version;
    NodePtr node;
  };
  struct Listener {
    QueryParams params;
    ListenKind kind;
    std::shared_ptr<const EventSink> sink;  // shared by its queued events, not copied into each
    std::shared_ptr<bool> active;
    bool initialized = false;
    bool exists = false;
    uint64_t version = 0;                          // plain value listeners
    std::map<std::string, Entry, KeyLess> window;  // everything else
  };
  struct Pending {
    int rank;
    std::shared_ptr<bool> active;
    std::shared_ptr<const EventSink> sink;
    QueryEvent event;
  };

  void Post(const Listener& l, QueryEvent event);
  void Refresh(Listener& l, const NodePtr& root, const Path* changed);
  void RefreshChild(Listener& l, const NodePtr& root, const std::string& key);
  bool SlideWindow(Listener& l, const NodePtr* found, const std::string& key);
  DataSnapshot WindowSnapshot(const Listener& l) const;

  QueryIndexes* indexes_ = nullptr;
  std::map<ListenerId, Listener> listeners_;
  std::vector<Pending> pending_;
};

/// The value listeners of ".info/connected": what the client says about its own connection.
class ConnectionListeners {
 public:
  using ListenerId = DatabaseBackend::ListenerId;
  ~ConnectionListeners();
  /// Adds a listener of `query` (an ".info" path) and posts its first event; child kinds get none.
  void Add(ListenerId id, const QueryParams& query, ListenKind kind, DatabaseBackend::EventSink sink, bool connected);
  /// False when `id` is none of these.
  bool Remove(ListenerId id);
  /// Posts the new state to every listener.
  void Post(bool connected);
  /// The snapshot of an ".info" path.
  static DataSnapshot Snapshot(const Path& path, bool connected);

 private:
  std::map<ListenerId, std::pair<DatabaseBackend::EventSink, std::shared_ptr<bool>>> listeners_;
};

}  // namespace cloud
