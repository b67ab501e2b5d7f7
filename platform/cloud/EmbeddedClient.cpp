#include "platform/cloud/EmbeddedClient.h"

#include <algorithm>
#include <exception>
#include <optional>

#include "platform/cloud/EmbeddedStore.h"
#include "platform/cloud/MutableData.h"
#include "platform/engine/HookGuard.h"
#include "platform/engine/MainThread.h"

namespace cloud {

namespace {
// Runs a transaction handler once. Returns false after telling `done` of a throw, an abort (with
// `onAbort` as the snapshot) or a bad value; otherwise `proposed` holds the value to commit.
bool RunHandler(const DatabaseBackend::TransactionFunction& fn, const Path& path, const NodePtr& seen, DataSnapshot onAbort,
                const DatabaseBackend::TransactionCompletion& done, NodePtr& proposed) {
  MutableData data(path.key(), seen);
  std::optional<TransactionResult> result;
  try {
    result = fn(data);
  } catch (const std::exception& e) {
    engine::LogCurrentException("transaction handler");
    done(DatabaseError::Make(DatabaseErrorCode::OperationFailed, std::string("Transaction handler threw: ") + e.what()),
         false, {});
    return false;
  }
  if (!result->isSuccess()) {
    done(DatabaseError::Make(DatabaseErrorCode::TransactionAborted, "The transaction was aborted."), false,
         std::move(onAbort));
    return false;
  }
  if (!result->error().empty()) {
    done(DatabaseError::Make(DatabaseErrorCode::InvalidValue, result->error()), false, {});
    return false;
  }
  proposed = result->node();
  return true;
}
}  // namespace
namespace {
NodePtr BoolNode(bool b) {
  auto n = std::make_shared<Node>();
  n->type = Node::Type::Bool;
  n->boolean = b;
  return n;
}

QueryParams At(const Path& path) {
  QueryParams q;
  q.path = path;
  return q;
}

bool Related(const Path& a, const Path& b) { return a.Contains(b) || b.Contains(a); }
}  // namespace

EmbeddedClient::EmbeddedClient(std::shared_ptr<EmbeddedStore> store) : store_(std::move(store)) {
  id_ = store_->NewClientId();
  store_->Attach(this);
}

EmbeddedClient::~EmbeddedClient() {
  *alive_ = false;
  for (auto& [id, l] : listeners_) *l.active = false;
  listeners_.clear();
  store_->Detach(this);
  if (connected_) store_->ApplyOnDisconnect(id_);
}

int64_t EmbeddedClient::NowMilliseconds() const { return EmbeddedStore::NowMilliseconds(); }

void EmbeddedClient::WhenOnline(std::function<void()> work) { outbox_.push_back(std::move(work)); }

void EmbeddedClient::Set(const Path& path, NodePtr value, Completion done) {
  if (!connected_) return WhenOnline([this, path, value, done] { Set(path, value, done); });
  store_->Write({{path, std::move(value)}});
  engine::MainThread::Post([done] { done({}); });
}

void EmbeddedClient::Update(const Path& path, std::vector<std::pair<Path, NodePtr>> values, Completion done) {
  if (!connected_) return WhenOnline([this, path, values, done] { Update(path, values, done); });
  std::vector<std::pair<Path, NodePtr>> writes;
  writes.reserve(values.size());
  for (auto& [rel, v] : values) {
    Path full = path;
    for (auto& s : rel.segments()) full = full.ChildKey(s);
    writes.emplace_back(std::move(full), std::move(v));
  }
  store_->Write(std::move(writes));
  engine::MainThread::Post([done] { done({}); });
}

DataSnapshot EmbeddedClient::Snapshot(const QueryParams& query) const {
  if (query.path.isInfo()) {
    bool isConnected = query.path == Path::InfoConnected();
    return DataSnapshot(query.path, isConnected ? BoolNode(connected_) : nullptr);
  }
  const NodePtr* found = Node::Find(store_->root(), query.path);
  NodePtr node = found ? *found : nullptr;
  if (query.IsDefault() || !node) return DataSnapshot(query.path, node);
  auto selected = query.Select(node);
  if (selected.empty()) return DataSnapshot(query.path, nullptr);
  auto view = std::make_shared<Node>();
  view->type = Node::Type::Map;
  view->version = node->version;
  std::shared_ptr<std::vector<std::string>> order;
  if (query.order != QueryParams::Order::Key) {
    order = std::make_shared<std::vector<std::string>>();
    order->reserve(selected.size());
  }
  for (auto& e : selected) {
    view->children.emplace(*e.key, *e.node);
    if (order) order->push_back(*e.key);
  }
  return DataSnapshot(query.path, std::move(view), std::move(order));
}

void EmbeddedClient::Get(const QueryParams& query, ReadCompletion done) {
  if (!connected_ && !query.path.isInfo()) return WhenOnline([this, query, done] { Get(query, done); });
  DataSnapshot snap = Snapshot(query);
  engine::MainThread::Post([done, snap] { done({}, snap); });
}

void EmbeddedClient::RunTransaction(const Path& path, TransactionFunction fn, TransactionCompletion done) {
  if (!connected_) return WhenOnline([this, path, fn, done] { RunTransaction(path, fn, done); });
  // First run on what this client last knew of the node (nothing at first), as a device would
  // before the server has answered; the commit then checks it against the stored value.
  engine::MainThread::Post([this, alive = alive_, path, fn, done] {
    if (!*alive) return;
    auto cached = transactionCache_.find(path.ToString());
    NodePtr seen = cached == transactionCache_.end() ? nullptr : cached->second;
    NodePtr proposed;
    if (!RunHandler(fn, path, seen, Snapshot(At(path)), done, proposed)) return;
    // The commit travels separately, so other clients' writes can land in between.
    engine::MainThread::Post([this, alive, path, fn, done, seen, proposed] {
      if (!*alive) return;
      CommitTransaction(path, fn, done, seen, proposed);
    });
  });
}

void EmbeddedClient::CommitTransaction(Path path, TransactionFunction fn, TransactionCompletion done, NodePtr seen,
                                       NodePtr proposed) {
  if (!connected_)
    return WhenOnline([this, path, fn, done, seen, proposed] { CommitTransaction(path, fn, done, seen, proposed); });
  for (int attempt = 0;; ++attempt) {
    const NodePtr* found = Node::Find(store_->root(), path);
    NodePtr current = found ? *found : nullptr;
    if (Node::Equal(current, seen)) {
      store_->Write({{path, proposed}});
      const NodePtr* stored = Node::Find(store_->root(), path);
      NodePtr now = stored ? *stored : nullptr;
      transactionCache_[path.ToString()] = now;
      return done({}, true, DataSnapshot(path, now));
    }
    transactionCache_[path.ToString()] = current;
    if (attempt >= kMaxTransactionRetries)
      return done(DatabaseError::Make(DatabaseErrorCode::MaxRetries, "The transaction had too many retries."), false,
                  {});
    // Lost: run the handler again on the stored value.
    seen = current;
    if (!RunHandler(fn, path, seen, DataSnapshot(path, current), done, proposed)) return;
  }
}

EmbeddedClient::ListenerId EmbeddedClient::Listen(const QueryParams& query, ListenKind kind, EventSink sink) {
  ListenerId id = ++lastListener_;
  Listener& l = listeners_[id];
  l.params = query;
  l.kind = kind;
  l.sink = std::move(sink);
  l.active = std::make_shared<bool>(true);
  if (query.path.isInfo()) {
    l.initialized = true;
    if (kind == ListenKind::Value) Post(l, {ListenKind::Value, Snapshot(query), {}});
    FlushEvents();
    return id;
  }
  if (connected_) Refresh(l, nullptr);
  FlushEvents();
  return id;
}

void EmbeddedClient::Unlisten(ListenerId id) {
  auto it = listeners_.find(id);
  if (it == listeners_.end()) return;
  *it->second.active = false;
  listeners_.erase(it);
}

void EmbeddedClient::OnDisconnectSet(const Path& path, NodePtr value, Completion done) {
  if (!connected_) return WhenOnline([this, path, value, done] { OnDisconnectSet(path, value, done); });
  store_->AddOnDisconnect(id_, path, std::move(value));
  engine::MainThread::Post([done] { done({}); });
}

void EmbeddedClient::OnDisconnectCancel(const Path& path, Completion done) {
  if (!connected_) return WhenOnline([this, path, done] { OnDisconnectCancel(path, done); });
  store_->CancelOnDisconnect(id_, path);
  engine::MainThread::Post([done] { done({}); });
}

void EmbeddedClient::GoOffline() {
  if (!connected_) return;
  connected_ = false;
  store_->ApplyOnDisconnect(id_);
  for (auto& [id, l] : listeners_)
    if (l.params.path == Path::InfoConnected() && l.kind == ListenKind::Value)
      Post(l, {ListenKind::Value, Snapshot(l.params), {}});
  FlushEvents();
}

void EmbeddedClient::GoOnline() {
  if (connected_) return;
  connected_ = true;
  for (auto& [id, l] : listeners_)
    if (l.params.path == Path::InfoConnected() && l.kind == ListenKind::Value)
      Post(l, {ListenKind::Value, Snapshot(l.params), {}});
  FlushEvents();
  // Catch up on what changed meanwhile, then send what waited.
  for (auto& [id, l] : listeners_)
    if (!l.params.path.isInfo()) Refresh(l, nullptr);
  FlushEvents();
  auto waiting = std::move(outbox_);
  outbox_.clear();
  for (auto& work : waiting) {
    if (!connected_) {
      outbox_.push_back(std::move(work));
      continue;
    }
    work();
  }
}

void EmbeddedClient::OnStoreChanged(const std::vector<Path>& paths) {
  if (!connected_) return;
  for (auto& [id, l] : listeners_) {
    if (l.params.path.isInfo()) continue;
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
    if (!oneChild) {
      Refresh(l, nullptr);
      continue;
    }
    Path child = l.params.path.ChildKey(relevant->segments()[depth]);
    Refresh(l, &child);
  }
  FlushEvents();
}

void EmbeddedClient::Post(const Listener& l, QueryEvent event) {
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

void EmbeddedClient::FlushEvents() {
  if (pending_.empty()) return;
  auto events = std::move(pending_);
  pending_.clear();
  std::stable_sort(events.begin(), events.end(), [](const Pending& a, const Pending& b) { return a.rank < b.rank; });
  for (auto& p : events)
    engine::MainThread::Post([active = std::move(p.active), sink = std::move(p.sink), event = std::move(p.event)] {
      if (*active) sink(event);
    });
}

void EmbeddedClient::RefreshChild(Listener& l, const std::string& key) {
  const NodePtr* parent = Node::Find(store_->root(), l.params.path);
  NodePtr child;
  if (parent && (*parent)->type == Node::Type::Map) {
    auto it = (*parent)->children.find(key);
    if (it != (*parent)->children.end()) child = it->second;
  }
  bool in = child && l.params.InRange(key, child);
  auto old = l.window.find(key);
  Path childPath = l.params.path.ChildKey(key);
  if (!in) {
    if (old == l.window.end()) return;
    if (l.kind == ListenKind::ChildRemoved) Post(l, {l.kind, DataSnapshot(childPath, old->second.node), {}});
    l.window.erase(old);
    return;
  }
  if (old == l.window.end()) {
    l.window.emplace(key, Entry{child->version, child});
    if (l.kind == ListenKind::ChildAdded) Post(l, {l.kind, DataSnapshot(childPath, child), {}});
    return;
  }
  if (old->second.version == child->version) return;
  old->second = Entry{child->version, child};
  if (l.kind == ListenKind::ChildChanged) Post(l, {l.kind, DataSnapshot(childPath, child), {}});
}

// One child of a full limited window changed. Cheap cases, costing the window's size rather than
// the node's: the child stays beyond the edge (nothing happens); it comes in (the edge entry goes
// out); it is inside and moves away from the edge (it stays). False when a full look is needed.
bool EmbeddedClient::SlideWindow(Listener& l, const NodePtr* found, const std::string& key) {
  const QueryParams& q = l.params;
  NodePtr child;
  if (found && (*found)->type == Node::Type::Map) {
    auto it = (*found)->children.find(key);
    if (it != (*found)->children.end()) child = it->second;
  }
  const bool inside = l.window.count(key) > 0;
  const bool inRange = child && q.InRange(key, child);
  if (!inside && !inRange) return true;
  if (inside && !inRange) return false;
  auto entryOf = [&q](const std::string& k, const NodePtr& n) {
    return QueryParams::Entry{&k, &n, QueryParams::SortKey::Of(q.SortValueOf(n))};
  };
  // `beyond(a, b)`: a lies further from the kept end than b.
  const bool last = q.limit == QueryParams::Limit::Last;
  auto beyond = [&](const QueryParams::Entry& a, const QueryParams::Entry& b) {
    return last ? q.Compare(a, b) < 0 : q.Compare(a, b) > 0;
  };
  auto entry = entryOf(key, child);
  Path parent = q.path;
  if (inside) {
    auto& old = l.window.at(key);
    if (beyond(entry, entryOf(key, old.node))) return false;  // may drop out: look at everything
    if (old.version == child->version) return true;
    old = Entry{child->version, child};
    if (l.kind == ListenKind::ChildChanged) Post(l, {l.kind, DataSnapshot(parent.ChildKey(key), child), {}});
    if (l.kind == ListenKind::Value) Post(l, {l.kind, WindowSnapshot(l), {}});
    return true;
  }
  const std::string* edgeKey = nullptr;
  std::optional<QueryParams::Entry> edge;
  for (auto& [k, e] : l.window) {
    auto candidate = entryOf(k, e.node);
    if (!edge || beyond(candidate, *edge)) {
      edge = candidate;
      edgeKey = &k;
    }
  }
  if (beyond(entry, *edge)) return true;  // stays outside
  auto leaving = l.window.find(*edgeKey);
  if (l.kind == ListenKind::ChildRemoved)
    Post(l, {l.kind, DataSnapshot(parent.ChildKey(leaving->first), leaving->second.node), {}});
  l.window.erase(leaving);
  l.window.emplace(key, Entry{child->version, child});
  if (l.kind == ListenKind::ChildAdded) Post(l, {l.kind, DataSnapshot(parent.ChildKey(key), child), {}});
  if (l.kind == ListenKind::Value) Post(l, {l.kind, WindowSnapshot(l), {}});
  return true;
}

DataSnapshot EmbeddedClient::WindowSnapshot(const Listener& l) const {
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
    std::sort(entries.begin(), entries.end(), [&q](auto& a, auto& b) { return q.Compare(a, b) < 0; });
    order = std::make_shared<std::vector<std::string>>();
    for (auto& e : entries) order->push_back(*e.key);
  }
  return DataSnapshot(q.path, std::move(view), std::move(order));
}

void EmbeddedClient::Refresh(Listener& l, const Path* changed) {
  const QueryParams& q = l.params;
  if (l.kind == ListenKind::Value && q.IsDefault()) {
    const NodePtr* found = Node::Find(store_->root(), q.path);
    bool exists = found != nullptr;
    uint64_t version = exists ? (*found)->version : 0;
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
    RefreshChild(l, changed->segments()[q.path.size()]);
    return;
  }
  const NodePtr* found = Node::Find(store_->root(), q.path);
  if (l.initialized && q.limit != QueryParams::Limit::None && changed && changed->size() > q.path.size() &&
      l.window.size() == q.limitCount && SlideWindow(l, found, changed->segments()[q.path.size()]))
    return;
  auto selected = q.Select(found ? *found : nullptr);
  std::map<std::string, Entry, KeyLess> window;
  for (auto& e : selected) window.emplace(*e.key, Entry{(*e.node)->version, *e.node});

  if (l.kind == ListenKind::Value) {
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
    Post(l, {ListenKind::Value, Snapshot(q), {}});
    return;
  }
  // Child listeners: leavers first, then arrivals in query order, then changes.
  if (l.kind == ListenKind::ChildRemoved) {
    for (auto& [k, e] : l.window)
      if (!window.count(k)) Post(l, {l.kind, DataSnapshot(q.path.ChildKey(k), e.node), {}});
  } else if (l.kind == ListenKind::ChildAdded) {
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
  l.window = std::move(window);
}

}  // namespace cloud
