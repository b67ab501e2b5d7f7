/*
 * Works out which events each listener is due by comparing the tree with what that listener was
 * last shown. `OnChanged` picks the listeners a write concerns, and `Refresh` takes the cheapest
 * sufficient comparison, from a single version check to a full selection. Resulting events gather
 * in `pending_` until `Flush` sorts them and hands them to the main thread, so nothing queued is
 * delivered without that call. Each event shares its listener's `active` flag, which is how a
 * removal silences events already on their way. `ConnectionListeners` uses the same kind of flag
 * but posts directly, without the queue.
 */
#include "platform/cloud/QueryListeners.h"

#include <algorithm>
#include <optional>

#include "platform/cloud/QueryIndex.h"

#include "platform/engine/HookGuard.h"
#include "platform/engine/MainThread.h"

namespace cloud {
namespace {
// A write matters to a listener both when it is above the listened location and when it is below
// it.
bool Related(const Path& a, const Path& b) { return a.Contains(b) || b.Contains(a); }
}  // namespace

QueryListeners::~QueryListeners() {
  // Posted events own their sink and flag and can outlive this object; clearing the flag keeps
  // them from calling a sink afterwards.
  for (auto& [id, l] : listeners_) *l.active = false;
}

void QueryListeners::Add(ListenerId id, const QueryParams& query, ListenKind kind, EventSink sink) {
  Listener& l = listeners_[id];
  l.params = query;
  l.kind = kind;
  l.sink = std::make_shared<const EventSink>(std::move(sink));
  l.active = std::make_shared<bool>(true);
}

void QueryListeners::Remove(ListenerId id) {
  auto it = listeners_.find(id);
  if (it == listeners_.end()) return;
  *it->second.active = false;
  listeners_.erase(it);
}

// Passing no changed path asks for a full look, since nothing is known about what differs.
void QueryListeners::Refresh(ListenerId id, const NodePtr& root) {
  auto it = listeners_.find(id);
  if (it != listeners_.end()) Refresh(it->second, root, nullptr);
}

void QueryListeners::RefreshAll(const NodePtr& root) {
  for (auto& [id, l] : listeners_) Refresh(l, root, nullptr);
}

void QueryListeners::Cancel(const DatabaseError& error) {
  // Only queued here: `Flush` still has to be called for the errors to arrive.
  for (auto& [id, l] : listeners_) Post(l, {l.kind, {}, error});
  listeners_.clear();  // their events stay active until delivered
}

DataSnapshot QueryListeners::Select(const NodePtr& root, const QueryParams& query) {
  const NodePtr* found = Node::Find(root, query.path);
  return SelectIn(found ? *found : nullptr, query);
}

DataSnapshot QueryListeners::SelectIn(const NodePtr& node, const QueryParams& query) {
  if (query.IsDefault() || !node) return DataSnapshot(query.path, node);
  return SnapshotOf(node, query, query.Select(node));
}

DataSnapshot QueryListeners::SnapshotOf(const NodePtr& node, const QueryParams& query,
                                        const std::vector<QueryParams::Entry>& selected) {
  // An empty selection looks the same as a missing location: a snapshot without a node.
  if (selected.empty()) return DataSnapshot(query.path, nullptr);
  auto view = std::make_shared<Node>();
  view->type = Node::Type::Map;
  view->version = node->version;
  std::shared_ptr<std::vector<std::string>> order;
  // The view's children are held in key order, so any other order has to travel beside them as a
  // list of keys.
  if (query.order != QueryParams::Order::Key) {
    order = std::make_shared<std::vector<std::string>>();
    order->reserve(selected.size());
  }
  for (auto& e : selected) {
    // The view takes the tree's own child pointers, so its cost grows with the selection and not
    // with the size of the subtrees.
    view->children.emplace(*e.key, *e.node);
    if (order) order->push_back(*e.key);
  }
  return DataSnapshot(query.path, std::move(view), std::move(order));
}

void QueryListeners::OnChanged(const NodePtr& root, const std::vector<Path>& paths) {
  for (auto& [id, l] : listeners_) {
    const std::size_t depth = l.params.path.size();
    // The one child of the listened node that every relevant change lies under, if there is one.
    const Path* relevant = nullptr;
    bool oneChild = true;
    for (auto& p : paths) {
      if (!Related(l.params.path, p)) continue;
      if (p.size() <= depth || (relevant && relevant->segments()[depth] != p.segments()[depth])) oneChild = false;
      relevant = &p;
    }
    if (!relevant) continue;
    // Changes to several children, or to the location as a whole, cannot be handled one child at a
    // time.
    if (!oneChild) {
      Refresh(l, root, nullptr);
      continue;
    }
    // For a listener at "scores", writes at "scores/ann/points" and "scores/ann/name" both reduce
    // to the child "scores/ann", which allows the cheap paths in `Refresh`.
    Path child = l.params.path.ChildKey(relevant->segments()[depth]);
    Refresh(l, root, &child);
  }
}

void QueryListeners::Post(const Listener& l, QueryEvent event) {
  // The rank is the delivery order that `Flush` sorts by, lowest first.
  int rank = 3;
  switch (event.kind) {
    case ListenKind::ChildRemoved:
      rank = 0;
      break;
    case ListenKind::ChildAdded:
      rank = 1;
      break;
    case ListenKind::ChildChanged:
      rank = 2;
      break;
    case ListenKind::Value:
      rank = 3;
      break;
  }
  pending_.push_back({rank, l.active, l.sink, std::move(event)});
}

void QueryListeners::Flush() {
  if (pending_.empty()) return;
  auto events = std::move(pending_);
  // A moved-from vector has no guaranteed content, so it is emptied explicitly before new events
  // are queued.
  pending_.clear();
  // The sort must be stable: events of equal rank keep the order they were queued in, which
  // carries the query order of added children.
  std::stable_sort(events.begin(), events.end(), [](const Pending& a, const Pending& b) { return a.rank < b.rank; });
  // One posting for the lot (a busy stream gives thousands a second), each call guarded on its own.
  engine::MainThread::Post([events = std::move(events)] {
    // The flag is read just before each call, so a sink that removes another listener also stops
    // that listener's later events in this same batch.
    for (auto& p : events)
      if (*p.active) engine::GuardCall("cloud listener", [&p] { (*p.sink)(p.event); });
  });
}

void QueryListeners::RefreshChild(Listener& l, const NodePtr& root, const std::string& key) {
  const NodePtr* parent = Node::Find(root, l.params.path);
  NodePtr child;
  if (parent && (*parent)->type == Node::Type::Map) {
    auto it = (*parent)->children.find(key);
    if (it != (*parent)->children.end()) child = it->second;
  }
  // Without a limit, being in range is all that decides membership, so no other child needs to be
  // looked at.
  bool in = child && l.params.InRange(key, child);
  auto old = l.window.find(key);
  Path childPath = l.params.path.ChildKey(key);
  if (!in) {
    if (old == l.window.end()) return;
    // The snapshot carries the last value remembered, as the tree may not hold the child any more.
    // It has to be made before the erase below.
    if (l.kind == ListenKind::ChildRemoved) Post(l, {l.kind, DataSnapshot(childPath, old->second.node), {}});
    l.window.erase(old);
    return;
  }
  if (old == l.window.end()) {
    // The window is kept up for each listener kind, also when no event follows; otherwise a later
    // change or removal could not be recognised.
    l.window.emplace(key, Entry{child->version, child});
    if (l.kind == ListenKind::ChildAdded) Post(l, {l.kind, DataSnapshot(childPath, child), {}});
    return;
  }
  // An equal version means this child's state was seen before, so it gives no event.
  if (old->second.version == child->version) return;
  old->second = Entry{child->version, child};
  if (l.kind == ListenKind::ChildChanged) Post(l, {l.kind, DataSnapshot(childPath, child), {}});
}

// One child of a full limited window changed. Cheap cases, costing the window's size rather than
// the node's: the child stays beyond the edge (nothing happens); it comes in (the edge entry goes
// out); it is inside and moves away from the edge (it stays). False when a full look is needed.
bool QueryListeners::SlideWindow(Listener& l, const NodePtr* found, const std::string& key) {
  const QueryParams& q = l.params;
  NodePtr child;
  if (found && (*found)->type == Node::Type::Map) {
    auto it = (*found)->children.find(key);
    if (it != (*found)->children.end()) child = it->second;
  }
  const bool inside = l.window.count(key) > 0;
  const bool inRange = child && q.InRange(key, child);
  if (!inside && !inRange) return true;
  // A place falls free, and the child to fill it is among those the window does not hold.
  if (inside && !inRange) return false;
  auto entryOf = [&q](const std::string& k, const NodePtr& n) {
    return QueryParams::Entry{&k, &n, QueryParams::SortKey::Of(q.SortValueOf(n))};
  };
  // `beyond(a, b)`: a lies further from the kept end than b.
  const bool last = q.limit == QueryParams::Limit::Last;
  // The last-limited window keeps the top, so there a smaller entry is the one further out; a
  // first-limited window is the mirror image.
  auto beyond = [&](const QueryParams::Entry& a, const QueryParams::Entry& b) {
    return last ? q.Compare(a, b) < 0 : q.Compare(a, b) > 0;
  };
  auto entry = entryOf(key, child);
  Path parent = q.path;
  if (inside) {
    auto& old = l.window.at(key);
    // With the last 3 being 30, 40, 50, a 40 that becomes 45 surely stays. If it becomes 20, an
    // unselected 25 may now belong in its place, and only a full selection can tell.
    if (beyond(entry, entryOf(key, old.node))) return false;  // may drop out: look at everything
    if (old.version == child->version) return true;
    old = Entry{child->version, child};
    if (l.kind == ListenKind::ChildChanged) Post(l, {l.kind, DataSnapshot(parent.ChildKey(key), child), {}});
    if (l.kind == ListenKind::Value) Post(l, {l.kind, WindowSnapshot(l), {}});
    return true;
  }
  const std::string* edgeKey = nullptr;
  std::optional<QueryParams::Entry> edge;
  // The window is sorted by key, so its outermost entry in query order has to be searched for.
  for (auto& [k, e] : l.window) {
    auto candidate = entryOf(k, e.node);
    if (!edge || beyond(candidate, *edge)) {
      edge = candidate;
      edgeKey = &k;
    }
  }
  // With 30, 40, 50 kept by a last limit, the edge is 30: a new 25 changes nothing, while a new 35
  // pushes the 30 out.
  if (beyond(entry, *edge)) return true;  // stays outside
  auto leaving = l.window.find(*edgeKey);
  if (l.kind == ListenKind::ChildRemoved)
    Post(l, {l.kind, DataSnapshot(parent.ChildKey(leaving->first), leaving->second.node), {}});
  // Erased only after the removal event has read the node, and before the newcomer goes in, so the
  // window's size stays at the limit.
  l.window.erase(leaving);
  l.window.emplace(key, Entry{child->version, child});
  if (l.kind == ListenKind::ChildAdded) Post(l, {l.kind, DataSnapshot(parent.ChildKey(key), child), {}});
  if (l.kind == ListenKind::Value) Post(l, {l.kind, WindowSnapshot(l), {}});
  return true;
}

// Builds the value from the window alone, without reading the parent node. This works because the
// window holds the complete selection once `SlideWindow` has updated it.
DataSnapshot QueryListeners::WindowSnapshot(const Listener& l) const {
  const QueryParams& q = l.params;
  auto view = std::make_shared<Node>();
  view->type = Node::Type::Map;
  std::vector<QueryParams::Entry> entries;
  entries.reserve(l.window.size());
  for (auto& [k, e] : l.window) {
    view->children.emplace_hint(view->children.end(), k, e.node);
    entries.push_back({&k, &e.node, QueryParams::SortKey::Of(q.SortValueOf(e.node))});
  }
  if (view->children.empty()) return DataSnapshot(q.path, nullptr);
  std::shared_ptr<std::vector<std::string>> order;
  if (q.order != QueryParams::Order::Key) {
    // The window gives its entries by key, so they are put in query order before the key list is
    // written.
    std::sort(entries.begin(), entries.end(), [&q](auto& a, auto& b) { return q.Compare(a, b) < 0; });
    order = std::make_shared<std::vector<std::string>>();
    for (auto& e : entries) order->push_back(*e.key);
  }
  return DataSnapshot(q.path, std::move(view), std::move(order));
}

void QueryListeners::Refresh(Listener& l, const NodePtr& root, const Path* changed) {
  const QueryParams& q = l.params;
  // A plain value listener needs no window: the node's version and existence tell whether it
  // changed.
  if (l.kind == ListenKind::Value && q.IsDefault()) {
    const NodePtr* found = Node::Find(root, q.path);
    bool exists = found != nullptr;
    uint64_t version = exists ? (*found)->version : 0;
    // Existence is compared as well as the version, because a missing node is recorded as version
    // 0. The first look passes in either case, so a missing location also gets its first event.
    if (l.initialized && exists == l.exists && version == l.version) return;
    l.initialized = true;
    l.exists = exists;
    l.version = version;
    Post(l, {ListenKind::Value, DataSnapshot(q.path, exists ? *found : nullptr), {}});
    return;
  }
  // A change below one child of an unlimited child listener touches that child alone.
  if (l.initialized && l.kind != ListenKind::Value && q.limit == QueryParams::Limit::None && changed &&
      changed->size() > q.path.size()) {
    RefreshChild(l, root, changed->segments()[q.path.size()]);
    return;
  }
  const NodePtr* found = Node::Find(root, q.path);
  // Sliding needs a full window. With a limit of 5 and 3 children, a newcomer pushes nobody out,
  // so such cases take the full selection below.
  if (l.initialized && q.limit != QueryParams::Limit::None && changed && changed->size() > q.path.size() &&
      l.window.size() == q.limitCount && SlideWindow(l, found, changed->segments()[q.path.size()]))
    return;
  // The indexes must already know of this write, or the selection would be ordered by old values.
  auto selected = indexes_ ? indexes_->Entries(root, q) : q.Select(found ? *found : nullptr);
  std::map<std::string, Entry, KeyLess> window;
  for (auto& e : selected) window.emplace(*e.key, Entry{(*e.node)->version, *e.node});

  if (l.kind == ListenKind::Value) {
    // Equal sizes are checked first so that the two maps can be walked in step without one running
    // out. The same keys with the same versions mean there is nothing new to tell.
    bool same = l.initialized && window.size() == l.window.size();
    if (same) {
      auto a = window.begin();
      for (auto b = l.window.begin(); b != l.window.end(); ++a, ++b)
        if (a->first != b->first || a->second.version != b->second.version) {
          same = false;
          break;
        }
    }
    l.window = std::move(window);
    if (same) return;
    l.initialized = true;
    // The first look arrives here even with nothing selected, so the listener learns that its
    // result is empty.
    Post(l, {ListenKind::Value, SnapshotOf(found ? *found : nullptr, q, selected), {}});
    return;
  }
  // Child listeners: leavers first, then arrivals in query order, then changes.
  if (l.kind == ListenKind::ChildRemoved) {
    for (auto& [k, e] : l.window)
      if (!window.count(k)) Post(l, {l.kind, DataSnapshot(q.path.ChildKey(k), e.node), {}});
  } else if (l.kind == ListenKind::ChildAdded) {
    // On the first look each selected child counts as added; later only those missing from the old
    // window do.
    for (auto& e : selected)
      if (!l.initialized || !l.window.count(*e.key))
        Post(l, {l.kind, DataSnapshot(q.path.ChildKey(*e.key), *e.node), {}});
  } else if (l.kind == ListenKind::ChildChanged && l.initialized) {
    for (auto& e : selected) {
      auto old = l.window.find(*e.key);
      if (old != l.window.end() && old->second.version != (*e.node)->version)
        Post(l, {l.kind, DataSnapshot(q.path.ChildKey(*e.key), *e.node), {}});
    }
  }
  l.initialized = true;
  // Replaced last, because the loops above compare against the old window.
  l.window = std::move(window);
}

ConnectionListeners::~ConnectionListeners() {
  for (auto& [id, l] : listeners_) *l.second = false;
}

DataSnapshot ConnectionListeners::Snapshot(const Path& path, bool connected) {
  // Other ".info" paths are answered with a snapshot that has no value.
  if (path != Path::InfoConnected()) return DataSnapshot(path, nullptr);
  auto n = std::make_shared<Node>();
  n->type = Node::Type::Bool;
  n->boolean = connected;
  return DataSnapshot(path, std::move(n));
}

void ConnectionListeners::Add(ListenerId id, const QueryParams& query, ListenKind kind, DatabaseBackend::EventSink sink,
                              bool connected) {
  // Such an id is not stored, so `Remove` later returns false for it.
  if (kind != ListenKind::Value) return;  // ".info" has no children to report
  auto active = std::make_shared<bool>(true);
  listeners_[id] = {sink, active};
  DataSnapshot snap = Snapshot(query.path, connected);
  // The posted call owns copies of the sink and flag, so it does not depend on the listener's
  // entry still being there when it runs.
  engine::MainThread::Post([sink, active, snap] {
    if (*active) sink({ListenKind::Value, snap, {}});
  });
}

bool ConnectionListeners::Remove(ListenerId id) {
  auto it = listeners_.find(id);
  if (it == listeners_.end()) return false;
  *it->second.second = false;
  listeners_.erase(it);
  return true;
}

void ConnectionListeners::Post(bool connected) {
  // One snapshot serves all listeners. The state is not compared with the previous one, so each
  // call gives them an event even if nothing changed.
  DataSnapshot snap = Snapshot(Path::InfoConnected(), connected);
  for (auto& [id, l] : listeners_)
    engine::MainThread::Post([sink = l.first, active = l.second, snap] {
      if (*active) sink({ListenKind::Value, snap, {}});
    });
}

}  // namespace cloud
