/*
 * Answers database calls from a store in the same process. A write goes into the store at once,
 * the store calls OnStoreChanged on its attached clients, and the completion is posted afterwards.
 * While offline, calls wait in the outbox and run again on reconnecting, and listeners catch up
 * from the store's current tree. Transactions run the handler on a remembered value first and
 * compare it with the stored one before writing.
 */
#include "platform/cloud/EmbeddedClient.h"

#include <algorithm>
#include <exception>
#include <optional>

#include "platform/cloud/EmbeddedStore.h"
#include "platform/cloud/MutableData.h"
#include "platform/cloud/TransactionHandler.h"
#include "platform/engine/HookGuard.h"
#include "platform/engine/MainThread.h"

namespace cloud {

namespace {
// A query with nothing but a path, for reading a node without filters.
QueryParams At(const Path& path) {
  QueryParams q;
  q.path = path;
  return q;
}

}  // namespace

// store_ is declared before listeners_, so it is already set when listeners_ takes the address of
// the store's indexes, and it is released after them.
EmbeddedClient::EmbeddedClient(std::shared_ptr<EmbeddedStore> store)
    : store_(std::move(store)), listeners_(&store_->indexes()) {
  id_ = store_->NewClientId();
  store_->Attach(this);
}

EmbeddedClient::~EmbeddedClient() {
  *alive_ = false;
  // Detached first, so that the on-disconnect writes below are not reported to a client being
  // destroyed. If it is already offline, GoOffline has applied them.
  store_->Detach(this);
  if (connected_) store_->ApplyOnDisconnect(id_);
}

int64_t EmbeddedClient::NowMilliseconds() const { return EmbeddedStore::NowMilliseconds(); }

// Held work calls the same method again, which tests connected_ anew. The lambdas copy their
// arguments because the caller's references are gone by then.
void EmbeddedClient::WhenOnline(std::function<void()> work) { outbox_.Hold(std::move(work)); }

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
    // Joins key by key: "a/b" with "c/d" gives "a/b/c/d". All pairs then go to the store in one
    // Write, so listeners hear of them as one change.
    Path full = path;
    for (auto& s : rel.segments()) full = full.ChildKey(s);
    writes.emplace_back(std::move(full), std::move(v));
  }
  store_->Write(std::move(writes));
  engine::MainThread::Post([done] { done({}); });
}

DataSnapshot EmbeddedClient::Snapshot(const QueryParams& query) const {
  if (query.path.isInfo()) return ConnectionListeners::Snapshot(query.path, connected_);
  return store_->indexes().Select(store_->root(), query);
}

void EmbeddedClient::Get(const QueryParams& query, ReadCompletion done) {
  if (!connected_ && !query.path.isInfo()) return WhenOnline([this, query, done] { Get(query, done); });
  // Taken now and delivered later, so a write made before the completion runs does not show in it.
  DataSnapshot snap = Snapshot(query);
  engine::MainThread::Post([done, snap] { done({}, snap); });
}

void EmbeddedClient::RunTransaction(const Path& path, TransactionFunction fn, TransactionCompletion done) {
  if (!connected_) return WhenOnline([this, path, fn, done] { RunTransaction(path, fn, done); });
  // First run on what this client last knew of the node (nothing at first), as a device would
  // before the server has answered; the commit then checks it against the stored value.
  engine::MainThread::Post([this, alive = alive_, path, fn, done] {
    // The lambda holds its own share of the flag, which can therefore be read after the client is
    // gone; `this` must not be touched before this test.
    if (!*alive) return;
    auto cached = transactionCache_.find(path.ToString());
    NodePtr seen = cached == transactionCache_.end() ? nullptr : cached->second;
    NodePtr proposed;
    if (!RunTransactionHandler(fn, path, seen, Snapshot(At(path)), done, proposed)) return;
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
    // Commits if the node still equals what the handler saw. Example: the store holds 5 and the
    // client knew nothing, so a handler adding 1 proposed 1. 5 differs from nothing, the handler
    // runs again on 5 and proposes 6, and the next round finds 5 equal and writes 6.
    if (Node::Equal(current, seen)) {
      store_->Write({{path, proposed}});
      // Read back because the store resolves server timestamps while writing, so the stored node
      // can differ from the proposed one.
      const NodePtr* stored = Node::Find(store_->root(), path);
      NodePtr now = stored ? *stored : nullptr;
      transactionCache_[path.ToString()] = now;
      return done({}, true, DataSnapshot(path, now));
    }
    transactionCache_[path.ToString()] = current;
    // Attempts count from 0: after 25 reruns of the handler, the 26th failed comparison ends the
    // transaction.
    if (attempt >= kMaxTransactionRetries)
      return done(DatabaseError::Make(DatabaseErrorCode::MaxRetries, "The transaction had too many retries."), false,
                  {});
    // Lost: run the handler again on the stored value.
    seen = current;
    if (!RunTransactionHandler(fn, path, seen, DataSnapshot(path, current), done, proposed)) return;
  }
}

EmbeddedClient::ListenerId EmbeddedClient::Listen(const QueryParams& query, ListenKind kind, EventSink sink) {
  // Both listener sets draw from this one counter, so an id belongs to one of them and Unlisten
  // can try them in turn.
  ListenerId id = ++lastListener_;
  if (query.path.isInfo()) {
    infoListeners_.Add(id, query, kind, std::move(sink), connected_);
    return id;
  }
  listeners_.Add(id, query, kind, std::move(sink));
  // A listener added offline gets its first look at the tree from RefreshAll in GoOnline.
  if (connected_) listeners_.Refresh(id, store_->root());
  listeners_.Flush();
  return id;
}

void EmbeddedClient::Unlisten(ListenerId id) {
  if (!infoListeners_.Remove(id)) listeners_.Remove(id);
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
  // Cleared before the on-disconnect writes, so that OnStoreChanged ignores them here while other
  // connected clients hear of them.
  connected_ = false;
  store_->ApplyOnDisconnect(id_);
  infoListeners_.Post(connected_);
}

void EmbeddedClient::GoOnline() {
  if (connected_) return;
  // Must be set before the outbox is released, or the waiting calls would be held again.
  connected_ = true;
  infoListeners_.Post(connected_);
  // Catch up on what changed meanwhile, then send what waited.
  listeners_.RefreshAll(store_->root());
  listeners_.Flush();
  outbox_.Release(connected_);
}

void EmbeddedClient::OnStoreChanged(const std::vector<Path>& paths) {
  if (!connected_) return;
  listeners_.OnChanged(store_->root(), paths);
  listeners_.Flush();
}

}  // namespace cloud
