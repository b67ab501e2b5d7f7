/*
 * Talks to a realtime database over HTTP: a session stream tells whether the client is connected,
 * an event stream per distinct query feeds a local tree and its listeners, and reads and writes
 * are single requests. The transport's callbacks parse and post, and the main thread applies the
 * results. Requests made while not connected wait in outbox_, and writes wait in heldSends_ while
 * a related stream is opening. Completions wait in held_ until the related streams have caught up,
 * so listeners hear of a write first. Generation numbers discard events from replaced transfers.
 */
#include "platform/cloud/RestBackend.h"

#include <charconv>
#include <utility>
#include <nlohmann/json.hpp>

#include "platform/cloud/EmbeddedStore.h"
#include "platform/cloud/RestProtocol.h"
#include "platform/cloud/ServerConnection.h"
#include "platform/cloud/TransactionHandler.h"
#include "platform/cloud/Tree.h"
#include "platform/engine/Log.h"
#include "platform/engine/MainThread.h"

namespace cloud {

// One event of a stream, read on the worker thread.
struct RestBackend::Event {
  std::string name;
  // Stays false when ReadEvent returns early, so a half-read event is never applied.
  bool valid = false;
  Path path;     // relative to the stream's location
  NodePtr data;  // put: the value; patch: a map of relative paths to values
  // These paths already include `path`, so they too are relative to the stream's location.
  std::vector<std::pair<Path, NodePtr>> patch;
  // Taken from a put whose data has a text "id"; SessionEvent reads it to learn the session's
  // name.
  std::string sessionId;
  // Compared with the versions of writes to tell whether a stream has caught up.
  uint64_t id = 0;
};

namespace {
// A write above a stream's location changes what it shows, and so does one below it. The siblings
// a/b and a/c are not related.
bool Related(const Path& a, const Path& b) { return a.Contains(b) || b.Contains(a); }

// Any 2xx status gives the empty error. Status 0 means that no answer came, so the text comes from
// the transport rather than from a body.
DatabaseError ErrorOf(const RestTransport::Response& r) {
  if (r.status >= 200 && r.status < 300) return {};
  if (r.status == 0)
    return DatabaseError::Make(DatabaseErrorCode::Disconnected, "The service could not be reached: " + r.error);
  std::string message;
  // The depth is measured before parsing. A body nested deeper than 4 is treated as having no
  // message, and the status is reported instead.
  auto j = rest::JsonDepth(r.body) > 4 ? nlohmann::json() : nlohmann::json::parse(r.body, nullptr, false);
  if (j.is_object() && j.contains("error") && j["error"].is_string()) message = j["error"].get<std::string>();
  if (message.empty()) message = "The service answered " + std::to_string(r.status);
  return DatabaseError::Make(DatabaseErrorCode::OperationFailed, message);
}

// A missing or non-numeric header leaves 0, which Complete takes as "no version to wait for".
uint64_t VersionOf(const RestTransport::Response& r) {
  const std::string& v = r.Header("x-longshot-version");
  uint64_t n = 0;
  std::from_chars(v.data(), v.data() + v.size(), n);
  return n;
}

// The leading slash is required and one trailing slash is dropped: "/a/b/" is parsed as "a/b", and
// "/" as empty text.
Path Relative(const std::string& text, bool& ok) {
  std::string_view t = text;
  if (t.empty() || t[0] != '/') {
    ok = false;
    return {};
  }
  t.remove_prefix(1);
  if (!t.empty() && t.back() == '/') t.remove_suffix(1);
  Path p = Path::Parse(t);
  ok = p.valid();
  return p;
}

// Appends segment by segment: a/b with c/d gives a/b/c/d, and an empty `rel` gives the base
// itself.
Path Join(const Path& base, const Path& rel) {
  Path full = base;
  for (auto& s : rel.segments()) full = full.ChildKey(s);
  return full;
}

// Reads an event's data on the worker thread, so the main thread only applies it.
RestBackend::Event ReadEvent(const std::string& name, const std::string& data, uint64_t id) {
  RestBackend::Event e;
  e.name = name;
  e.id = id;
  // Other events, such as cancel, act by their name alone, so their data is not parsed.
  if (name != "put" && name != "patch") {
    e.valid = true;
    return e;
  }
  if (rest::JsonDepth(data) > rest::kMaxAnswerDepth) return e;  // before a parser recurses into it
  auto j = nlohmann::json::parse(data, nullptr, false);
  // `data` may be null, but it must be present.
  if (!j.is_object() || !j.contains("path") || !j["path"].is_string() || !j.contains("data")) return e;
  bool ok = false;
  e.path = Relative(j["path"].get<std::string>(), ok);
  if (!ok) return e;
  const auto& d = j["data"];
  std::string error;
  if (name == "put") {
    e.data = Node::FromJson(d.dump(), &error, rest::kMaxAnswerDepth);
    if (d.is_object() && d.contains("id") && d["id"].is_string()) e.sessionId = d["id"].get<std::string>();
  } else {
    if (!d.is_object()) return e;
    for (auto it = d.begin(); it != d.end(); ++it) {
      Path rel = Path::Parse(it.key());
      if (!rel.valid()) return e;
      NodePtr v = Node::FromJson(it.value().dump(), &error, rest::kMaxAnswerDepth);
      if (!error.empty()) return e;
      // With path "/a" and data {"b/c":1} this adds a/b/c with the value 1. One bad entry rejects
      // the whole event, so a patch is never applied in part.
      e.patch.emplace_back(Join(e.path, rel), std::move(v));
    }
  }
  e.valid = error.empty();
  return e;
}
}  // namespace

RestBackend::RestBackend(std::shared_ptr<ServerConnection> server)
    : server_(std::move(server)), transport_(std::make_unique<RestTransport>()) {
  engine::MainThread::Pending();  // the queue must outlive the worker's last posts
  Connect();
}

// alive_ is cleared first, so work already posted to the main thread returns without touching this
// object.
RestBackend::~RestBackend() {
  *alive_ = false;
  if (!session_.empty()) {
    // A clean close: the server makes this client's on-disconnect writes before we go.
    RestTransport::Request r;
    r.method = "DELETE";
    r.url = Url("/.lsession/" + rest::Escape(session_) + ".json");
    // Limits how long the destructor waits for an answer.
    r.timeoutMs = 2000;
    RestTransport::Perform(r);
  }
  // Ended while the other members still exist: its delayed calls go through OnMain, which reads
  // alive_.
  transport_.reset();
}

int64_t RestBackend::NowMilliseconds() const { return EmbeddedStore::NowMilliseconds(); }

// The flag is checked when the work runs, not when it is posted. The closure shares ownership of
// it, so it can still be read after this object is gone.
void RestBackend::OnMain(std::function<void()> fn) {
  engine::MainThread::Post([alive = alive_, fn = std::move(fn)] {
    if (*alive) fn();
  });
}

// The token is read at each call, so a URL carries the one current when it was built. With no
// token the auth argument is left out.
std::string RestBackend::Url(const std::string& location, std::vector<std::pair<std::string, std::string>> args) const {
  std::string token = server_->token();
  if (!token.empty()) args.emplace_back("auth", token);
  return server_->url() + location + rest::QueryString(args);
}

// Starts a request or queues it, and runs `done` on the main thread unless this object has ended
// by then. `touches` names the locations a write changes; reads leave it empty.
void RestBackend::Send(std::string method, std::string url, std::string body, std::vector<std::string> headers,
                       std::function<void(const RestTransport::Response&)> done, std::vector<Path> touches) {
  RestTransport::Request r;
  r.method = std::move(method);
  r.url = std::move(url);
  r.body = std::move(body);
  r.headers = std::move(headers);
  // Counted before the request can be held, so idle() stays false while it waits.
  ++inFlight_;
  auto go = [this, r = std::move(r), done = std::move(done)]() mutable {
    transport_->Send(std::move(r), [this, alive = alive_, done = std::move(done)](RestTransport::Response res) mutable {
      auto shared = std::make_shared<RestTransport::Response>(std::move(res));
      // The completion, and everything it holds, leaves the transport's thread: were the last
      // reference to this client dropped there, the client's end would join that very thread.
      engine::MainThread::Post([this, alive, done = std::exchange(done, nullptr), shared] {
        if (!*alive) return;
        --inFlight_;
        // Only a 401 that speaks of the auth token counts as a refused token; `done` still
        // receives the answer and reports the error.
        if (shared->status == 401 && shared->body.find("auth token") != std::string::npos) server_->TokenRefused();
        done(*shared);
      });
    });
  };
  // A write waits for this client's streams on its location that are still opening, so that
  // their first events show what was there before it (as a listener attached first sees it).
  if (!heldSends_.empty() || Blocked(touches)) {
    // Once one request is held, later ones queue behind it, reads included, so requests start in
    // the order they were asked for.
    heldSends_.push_back({std::move(touches), std::move(go)});
    return;
  }
  go();
}

// A stream with no transfer does not block, since no first event is on its way; otherwise writes
// would wait for as long as the client is offline.
bool RestBackend::Blocked(const std::vector<Path>& touches) const {
  for (auto& [key, s] : streams_) {
    if (!s->transfer || s->ready) continue;
    for (auto& p : touches)
      if (Related(s->params.path, p)) return true;
  }
  return false;
}

void RestBackend::SendHeld() {
  // Stops at the first blocked request even when later ones could go, which keeps their order.
  while (!heldSends_.empty() && !Blocked(heldSends_.front().touches)) {
    auto go = std::move(heldSends_.front().go);
    heldSends_.pop_front();
    go();
  }
}

// Lists the related open streams that have not yet reached the write's version. For a write to a/b
// with version 7, a stream on a with lastId 5 is waited for, while one on a/c is not. Version 0
// waits for no stream but still queues behind earlier completions.
void RestBackend::Complete(uint64_t version, const std::vector<Path>& paths, std::function<void()> complete) {
  Held h{version, {}, std::move(complete)};
  if (version)
    for (auto& [key, s] : streams_) {
      if (!s->transfer || s->lastId >= version) continue;
      for (auto& p : paths)
        if (Related(s->params.path, p)) {
          h.streams.insert(key);
          break;
        }
    }
  held_.push_back(std::move(h));
  ReleaseHeld();
}

void RestBackend::ReleaseHeld() {
  // In order: a completion never overtakes one held before it.
  while (!held_.empty()) {
    Held& h = held_.front();
    // A stream that was dropped or closed is no longer waited for, so a lost connection cannot
    // hold completions back.
    std::erase_if(h.streams, [&](const std::string& key) {
      auto it = streams_.find(key);
      return it == streams_.end() || !it->second->transfer || (it->second->ready && it->second->lastId >= h.version);
    });
    if (!h.streams.empty()) return;
    // Posted, so that the events already posted for the write are delivered first.
    OnMain(std::move(h.complete));
    held_.pop_front();
  }
}

// Callers pass a closure that repeats the whole call, so the URL is built with the session and
// token of the new connection.
void RestBackend::WhenOnline(std::function<void()> work) { outbox_.Hold(std::move(work)); }

// While offline by choice, work in the outbox does not count as busy. Otherwise the client must be
// connected and the outbox empty.
bool RestBackend::idle() const {
  return inFlight_ == 0 && held_.empty() && (offline_ || (connected_ && outbox_.empty()));
}

// --- the session -----------------------------------------------------------------------------------

void RestBackend::Connect() {
  // Only one attempt runs at a time, so GoOnline and a delayed Retry may both call this.
  if (offline_ || connecting_ || connected_) return;
  connecting_ = true;
  server_->Prepare([this, alive = alive_](const std::string& error) {
    if (!*alive) return;
    // GoOffline may have been called while the server was being prepared.
    if (offline_) {
      connecting_ = false;
      return;
    }
    if (!error.empty()) {
      // Only the first failure in a row is logged; later retries stay quiet until a session opens
      // or GoOnline resets the count.
      if (failures_ == 0) engine::Log::Warning("Cloud: " + error);
      connecting_ = false;
      Retry();
      return;
    }
    OpenSession();
  });
}

void RestBackend::Retry() {
  // Waits 100, 200, 400, 800, 1600, 3200 and then 5000 ms: 100 << 6 is 6400, cut to 5000. Limiting
  // the shift to 6 keeps it from overflowing.
  long delay = std::min<long>(5000, 100L << std::min(failures_, 6));
  ++failures_;
  transport_->After(delay, [this, alive = alive_] { OnMain([this] { Connect(); }); });
}

void RestBackend::OpenSession() {
  // Callbacks of this session carry the number, so whatever an older session still posts is
  // ignored.
  const uint64_t generation = ++sessionGeneration_;
  RestTransport::Request r;
  r.url = Url("/.lsession.json");
  r.headers = {"Accept: text/event-stream"};
  // Shared with the transfer's byte callback, which keeps the reader alive from one piece of the
  // stream to the next.
  auto reader = std::make_shared<rest::EventStreamReader>(
      [this, alive = alive_, generation](const std::string& name, const std::string& data, uint64_t id) {
        auto e = std::make_shared<Event>(ReadEvent(name, data, id));
        engine::MainThread::Post([this, alive, generation, e] {
          if (*alive) SessionEvent(generation, *e);
        });
      });
  sessionTransfer_ = transport_->Stream(
      std::move(r), [reader](std::string_view bytes) { return reader->Feed(bytes); },
      [this, alive = alive_, generation](RestTransport::Response res) {
        auto shared = std::make_shared<RestTransport::Response>(std::move(res));
        engine::MainThread::Post([this, alive, generation, shared] {
          if (*alive) SessionEnded(generation, *shared);
        });
      });
}

void RestBackend::SessionEvent(uint64_t generation, const Event& e) {
  // The first put that carries an id makes the client connected; later events on the session
  // stream change nothing.
  if (generation != sessionGeneration_ || e.name != "put" || e.sessionId.empty() || connected_) return;
  session_ = e.sessionId;
  connecting_ = false;
  connected_ = true;
  failures_ = 0;
  infoListeners_.Post(connected_);
  // Catch up on what changed meanwhile, then send what waited.
  for (auto& [key, s] : streams_) Open(key, *s);
  // Must come after the streams are opened: a write released here then finds them opening, and
  // Send holds it until their first events.
  outbox_.Release(connected_);
}

// Handles a failed opening as well as a lost session; listeners are told only if the client had
// been connected.
void RestBackend::SessionEnded(uint64_t generation, const RestTransport::Response& r) {
  if (generation != sessionGeneration_) return;
  const bool was = connected_;
  session_.clear();
  sessionTransfer_ = 0;
  connected_ = connecting_ = false;
  if (was) infoListeners_.Post(connected_);
  // The streams were opened under this session, so they end with it and are opened again by the
  // next SessionEvent.
  CloseStreams();
  if (r.status == 401)
    server_->TokenRefused();
  else
    server_->Lost();
  if (!offline_) Retry();
}

void RestBackend::GoOffline() {
  if (offline_) return;
  offline_ = true;
  const bool was = connected_;
  // Copied before the members are cleared: the DELETE needs the session's name, and the session's
  // stream is cancelled only after the answer.
  const std::string session = session_;
  const uint64_t transfer = sessionTransfer_;
  ++sessionGeneration_;  // what the old session still says is not heard
  session_.clear();
  sessionTransfer_ = 0;
  connected_ = connecting_ = false;
  if (was) infoListeners_.Post(connected_);
  // With no stream open, nothing blocks any more, so held writes are sent here, ahead of the
  // DELETE that ends the session.
  CloseStreams();
  if (session.empty()) {
    // No session was established, so there is nothing to end on the server, only a transfer that
    // may still be opening.
    if (transfer) transport_->Cancel(transfer);
    return;
  }
  // Ending the session makes the server apply the on-disconnect writes before it answers.
  Send("DELETE", Url("/.lsession/" + rest::Escape(session) + ".json"), "", {},
       [this, transfer](const RestTransport::Response&) { transport_->Cancel(transfer); });
}

void RestBackend::GoOnline() {
  if (!offline_) return;
  offline_ = false;
  // Starts the retry delays again from 100 ms.
  failures_ = 0;
  Connect();
}

void RestBackend::Sync(std::function<void()> done) {
  if (!connected_) {
    // Without a connection there is no version to ask for, so this waits only for the completions
    // held before it.
    Complete(0, {}, std::move(done));
    return;
  }
  Send("POST", Url("/.lsession/" + rest::Escape(session_) + "/sync.json"), "{}", {},
       [this, done](const RestTransport::Response& r) {
         uint64_t version = 0;
         auto j = nlohmann::json::parse(r.body, nullptr, false);
         if (j.is_object() && j.contains("version") && j["version"].is_number_unsigned())
           version = j["version"].get<uint64_t>();
         // Unlike Complete, this waits for open streams at any location, and for those still
         // opening even when the version is 0.
         Held h{version, {}, done};
         for (auto& [key, s] : streams_)
           if (s->transfer && (!s->ready || s->lastId < version)) h.streams.insert(key);
         held_.push_back(std::move(h));
         ReleaseHeld();
       });
}

// --- streams ---------------------------------------------------------------------------------------

void RestBackend::Open(const std::string& key, Stream& s) {
  // Does nothing when offline or already open, so Listen, SessionEvent and the delayed retry can
  // call it freely.
  if (!connected_ || s.transfer) return;
  const uint64_t generation = ++s.generation;
  s.ready = false;
  // The old id says nothing about what the new transfer has delivered, so completions must wait
  // for its own events.
  s.lastId = 0;
  RestTransport::Request r;
  r.url = Url(rest::LocationUrl(s.params.path), rest::QueryArguments(s.params));
  r.headers = {"Accept: text/event-stream", std::string(rest::kSessionHeader) + ": " + session_};
  auto reader = std::make_shared<rest::EventStreamReader>(
      [this, alive = alive_, key, generation](const std::string& name, const std::string& data, uint64_t id) {
        auto e = std::make_shared<Event>(ReadEvent(name, data, id));
        engine::MainThread::Post([this, alive, key, generation, e] {
          if (*alive) StreamEvent(key, generation, *e);
        });
      });
  s.transfer = transport_->Stream(
      std::move(r), [reader](std::string_view bytes) { return reader->Feed(bytes); },
      [this, alive = alive_, key, generation](RestTransport::Response res) {
        auto shared = std::make_shared<RestTransport::Response>(std::move(res));
        engine::MainThread::Post([this, alive, key, generation, shared] {
          if (*alive) StreamEnded(key, generation, *shared);
        });
      });
}

void RestBackend::StreamEvent(const std::string& key, uint64_t generation, const Event& e) {
  auto it = streams_.find(key);
  // Between posting and running, the stream may have been dropped, closed or opened again; each
  // case is caught here.
  if (it == streams_.end() || it->second->generation != generation || !it->second->transfer) return;
  Stream& s = *it->second;
  if (!e.valid) {
    engine::Log::Warning("Cloud: an unreadable event on the stream of /" + s.params.path.ToString());
    return;
  }
  if (e.name == "cancel") {
    auto error = DatabaseError::Make(DatabaseErrorCode::OperationFailed, "Permission denied");
    // This destroys the stream, so `s` must not be used afterwards. ReleaseHeld then frees
    // completions that were waiting for it.
    DropStream(key, &error);
    ReleaseHeld();
    return;
  }
  if (e.name == "auth_revoked") {
    server_->TokenRefused();
    if (sessionTransfer_) transport_->Cancel(sessionTransfer_);
    // The token serves the whole session, so all streams are closed and a new connection is
    // scheduled, not just this stream's.
    SessionEnded(sessionGeneration_, {});
    return;
  }
  if (e.name == "put" || e.name == "patch") {
    // A local count that marks this event's changes in the tree, separate from the server's id.
    // All writes of one patch share it.
    const uint64_t version = ++s.version;
    std::vector<Path> changed;
    // The tree starts at the database root, so paths are joined to the stream's location: on a
    // stream of a, the event path b is written at a/b.
    auto apply = [&](const Path& at, NodePtr value) {
      Node::Prepare(value, version, 0);
      if (WriteAt(s.root, at, std::move(value), version)) changed.push_back(at);
    };
    if (e.name == "put")
      apply(Join(s.params.path, e.path), e.data);
    else
      for (auto& [rel, v] : e.patch) apply(Join(s.params.path, rel), v);
    // The first data makes the stream ready even if nothing changed, so listeners on an empty
    // location get their first answer too. Held writes no longer need to wait for this stream.
    if (!s.ready) {
      s.ready = true;
      s.failures = 0;
      SendHeld();
      s.listeners.RefreshAll(s.root);
    } else if (!changed.empty()) {
      s.listeners.OnChanged(s.root, changed);
    }
    s.listeners.Flush();
  }
  // Raised only after the listeners were served, so that ReleaseHeld lets a write's completion go
  // after its events. A smaller id never lowers it.
  if (e.id > s.lastId) s.lastId = e.id;
  ReleaseHeld();
}

void RestBackend::StreamEnded(const std::string& key, uint64_t generation, const RestTransport::Response& r) {
  auto it = streams_.find(key);
  if (it == streams_.end() || it->second->generation != generation) return;
  Stream& s = *it->second;
  s.transfer = 0;
  s.ready = false;
  // A stream that has ended no longer blocks, so writes held for it may go.
  SendHeld();
  if (r.status >= 400 && r.status < 500) {
    // Refused (rules, a bad query, too many streams): the listeners end with the reason.
    DatabaseError error = ErrorOf(r);
    DropStream(key, &error);
  } else if (connected_) {
    // Waits 50, 100, 200 and so on up to 3200 ms (50 << 6). The first data on the stream resets
    // the count.
    long delay = std::min<long>(5000, 50L << std::min(s.failures, 6));
    ++s.failures;
    transport_->After(delay, [this, alive = alive_, key] {
      OnMain([this, key] {
        // Looked up again by key, because the last listener may have left during the delay and the
        // stream with it.
        auto again = streams_.find(key);
        if (again != streams_.end()) Open(key, *again->second);
      });
    });
  }
  ReleaseHeld();
}

// With an error the listeners are told why; with null, after the last Unlisten, the stream goes
// silently. Waiting completions are not released here, so callers run ReleaseHeld afterwards.
void RestBackend::DropStream(const std::string& key, const DatabaseError* error) {
  auto it = streams_.find(key);
  if (it == streams_.end()) return;
  Stream& s = *it->second;
  if (s.transfer) transport_->Cancel(s.transfer);
  if (error) {
    s.listeners.Cancel(*error);
    s.listeners.Flush();
  }
  for (ListenerId id : s.ids) listenerStream_.erase(id);
  streams_.erase(it);
  SendHeld();
}

// Ends the transfers but keeps the streams, their trees and their listeners, so they can be opened
// again later. The new generation discards events that are still posted.
void RestBackend::CloseStreams() {
  for (auto& [key, s] : streams_) {
    if (s->transfer) transport_->Cancel(s->transfer);
    s->transfer = 0;
    s->ready = false;
    ++s->generation;
  }
  SendHeld();
  ReleaseHeld();
}

RestBackend::ListenerId RestBackend::Listen(const QueryParams& query, ListenKind kind, EventSink sink) {
  ListenerId id = ++lastListener_;
  if (query.path.isInfo()) {
    infoListeners_.Add(id, query, kind, std::move(sink), connected_);
    return id;
  }
  // Queries that select the same thing have the same text and so share one stream and one tree.
  const std::string key = query.Identifier();
  auto& slot = streams_[key];
  if (!slot) {
    slot = std::make_unique<Stream>();
    slot->params = query;
  }
  Stream& s = *slot;
  s.listeners.Add(id, query, kind, std::move(sink));
  s.ids.insert(id);
  listenerStream_[id] = key;
  // A ready stream serves the new listener from its tree without a request. Otherwise the first
  // event will serve it, and Open does nothing if the stream is already opening.
  if (s.ready) {
    s.listeners.Refresh(id, s.root);
    s.listeners.Flush();
  } else {
    Open(key, s);
  }
  return id;
}

void RestBackend::Unlisten(ListenerId id) {
  if (infoListeners_.Remove(id)) return;
  auto it = listenerStream_.find(id);
  if (it == listenerStream_.end()) return;
  // Copied, because the next line erases the entry that holds it.
  std::string key = it->second;
  listenerStream_.erase(it);
  auto s = streams_.find(key);
  if (s == streams_.end()) return;
  s->second->listeners.Remove(id);
  s->second->ids.erase(id);
  if (s->second->ids.empty()) {
    DropStream(key, nullptr);
    ReleaseHeld();
  }
}

// --- reads and writes ------------------------------------------------------------------------------

void RestBackend::Set(const Path& path, NodePtr value, Completion done) {
  // The same call is repeated once connected, with its own copies of the arguments.
  if (!connected_) return WhenOnline([this, path, value, done] { Set(path, value, done); });
  // A null value becomes a DELETE without a body.
  std::string body = value ? Node::ToJson(value) : "";
  Send(
      value ? "PUT" : "DELETE", Url(rest::LocationUrl(path), {{"print", "silent"}}), std::move(body), {},
      [this, path, done](const RestTransport::Response& r) {
        DatabaseError error = ErrorOf(r);
        // A refused write produces no event to wait for, so it gets version 0.
        Complete(error ? 0 : VersionOf(r), {path}, [done, error] { done(error); });
      },
      {path});
}

// Sends all values in one request, with relative paths as keys: a/b = 1 and c = 2 give
// {"a/b":1,"c":2}.
void RestBackend::Update(const Path& path, std::vector<std::pair<Path, NodePtr>> values, Completion done) {
  if (!connected_) return WhenOnline([this, path, values, done] { Update(path, values, done); });
  std::string body = "{";
  std::vector<Path> paths;
  for (auto& [rel, v] : values) {
    if (body.size() > 1) body += ',';
    body += nlohmann::json(rel.ToString()).dump() + ":" + Node::ToJson(v);
    // Full paths of the written children, so streams on other children of `path` neither hold the
    // request nor delay its completion.
    paths.push_back(Join(path, rel));
  }
  body += "}";
  Send(
      "PATCH", Url(rest::LocationUrl(path), {{"print", "silent"}}), std::move(body), {},
      [this, paths, done](const RestTransport::Response& r) {
        DatabaseError error = ErrorOf(r);
        Complete(error ? 0 : VersionOf(r), paths, [done, error] { done(error); });
      },
      paths);
}

void RestBackend::Get(const QueryParams& query, ReadCompletion done) {
  if (query.path.isInfo()) {
    // Answered from the connection state on this client, so it works offline as well.
    DataSnapshot snap = ConnectionListeners::Snapshot(query.path, connected_);
    engine::MainThread::Post([done, snap] { done({}, snap); });
    return;
  }
  if (!connected_) return WhenOnline([this, query, done] { Get(query, done); });
  Send("GET", Url(rest::LocationUrl(query.path), rest::QueryArguments(query)), "", {},
       [this, query, done](const RestTransport::Response& r) {
         DatabaseError error = ErrorOf(r);
         DataSnapshot snap;
         if (!error) {
           std::string why;
           NodePtr node = Node::FromJson(r.body, &why, rest::kMaxAnswerDepth);
           if (!why.empty())
             error = DatabaseError::Make(DatabaseErrorCode::OperationFailed, "The service sent unreadable data");
           else
             snap = QueryListeners::SelectIn(node, query);  // the answer's members come in no order
         }
         // Version 0 waits for no stream, but the answer still comes after the completions of
         // earlier writes that are being held.
         Complete(0, {}, [done, error, snap] { done(error, snap); });
       });
}

// Stores the write under the session's address, which exists only while connected. A null value is
// still sent with PUT, since DELETE on that address is how OnDisconnectCancel withdraws the write.
void RestBackend::OnDisconnectSet(const Path& path, NodePtr value, Completion done) {
  if (!connected_) return WhenOnline([this, path, value, done] { OnDisconnectSet(path, value, done); });
  Send("PUT", Url("/.lsession/" + rest::Escape(session_) + "/ondisconnect" + rest::LocationUrl(path)),
       Node::ToJson(value), {}, [this, done](const RestTransport::Response& r) {
         DatabaseError error = ErrorOf(r);
         Complete(0, {}, [done, error] { done(error); });
       });
}

void RestBackend::OnDisconnectCancel(const Path& path, Completion done) {
  if (!connected_) return WhenOnline([this, path, done] { OnDisconnectCancel(path, done); });
  Send("DELETE", Url("/.lsession/" + rest::Escape(session_) + "/ondisconnect" + rest::LocationUrl(path)), "", {},
       [this, done](const RestTransport::Response& r) {
         DatabaseError error = ErrorOf(r);
         Complete(0, {}, [done, error] { done(error); });
       });
}

// --- transactions: read with an ETag, write with if-match, again on 412 --------------------------------

void RestBackend::RunTransaction(const Path& path, TransactionFunction fn, TransactionCompletion done) {
  const std::string key = path.ToString();
  auto& queue = transactionQueue_[key];
  // One transaction per node at a time, as over the hosted service's connection: the next starts
  // when this one is over, so this client's own transactions never race each other.
  auto finish = [this, key, done](DatabaseError e, bool committed, DataSnapshot snap) {
    done(std::move(e), committed, std::move(snap));
    // The finished entry stays in the queue until this runs, so a transaction started from `done`
    // on the same node lines up behind it instead of starting at once.
    OnMain([this, key] {
      auto q = transactionQueue_.find(key);
      if (q == transactionQueue_.end()) return;
      q->second.pop_front();
      if (q->second.empty())
        transactionQueue_.erase(q);
      else
        q->second.front()();
    });
  };
  queue.push_back([this, path, fn, finish] { StartTransaction(path, fn, finish); });
  // Started here only when alone; otherwise `finish` of the one before starts it.
  if (queue.size() == 1) queue.front()();
}

void RestBackend::StartTransaction(const Path& path, TransactionFunction fn, TransactionCompletion done) {
  if (!connected_) return WhenOnline([this, path, fn, done] { StartTransaction(path, fn, done); });
  // First run on what this client last knew of the node (nothing at first), as a device would.
  OnMain([this, path, fn, done] {
    auto cached = transactionCache_.find(path.ToString());
    // With nothing cached the handler first sees null. A wrong guess costs one more run, because
    // Attempt compares it with a fresh read before writing.
    NodePtr seen = cached == transactionCache_.end() ? nullptr : cached->second;
    NodePtr proposed;
    if (!RunTransactionHandler(fn, path, seen, DataSnapshot(path, seen), done, proposed)) return;
    // The write's ETag comes from a fresh read, not from this client's last commit: a client that
    // commits again at once would otherwise always beat another one's retry, which then starves.
    Attempt(path, fn, done, seen, proposed, "", 0);
  });
}

// Without an ETag this reads the node first and calls itself with the one it got; with an ETag it
// writes. `seen` is the value `proposed` was worked out from, so the two must change together.
void RestBackend::Attempt(Path path, TransactionFunction fn, TransactionCompletion done, NodePtr seen,
                          NodePtr proposed, std::string etag, int attempt) {
  if (!connected_)
    return WhenOnline([=, this] { Attempt(path, fn, done, seen, proposed, etag, attempt); });
  const std::string key = path.ToString();
  if (etag.empty()) {
    Send("GET", Url(rest::LocationUrl(path)), "", {"X-Firebase-ETag: true"},
         [=, this](const RestTransport::Response& r) mutable {
           if (DatabaseError error = ErrorOf(r)) return done(error, false, {});
           std::string why;
           NodePtr current = Node::FromJson(r.body, &why, rest::kMaxAnswerDepth);
           etag = r.Header("etag");
           if (!why.empty() || etag.empty())
             return done(DatabaseError::Make(DatabaseErrorCode::OperationFailed, "The service gave no usable ETag"),
                         false, {});
           transactionCache_[key] = current;
           // The handler runs again only if the stored value differs from what it saw. This does
           // not count as a retry, since no write was tried.
           if (!Node::Equal(current, seen)) {
             seen = current;
             if (!RunTransactionHandler(fn, path, seen, DataSnapshot(path, current), done, proposed)) return;
           }
           Attempt(path, fn, done, seen, proposed, etag, attempt);
         });
    return;
  }
  // The write is accepted only if the node still has this ETag, so a change made since the read is
  // not overwritten.
  Send(proposed ? "PUT" : "DELETE", Url(rest::LocationUrl(path)), proposed ? Node::ToJson(proposed) : "",
       {"if-match: " + etag, "X-Firebase-ETag: true"}, [=, this](const RestTransport::Response& r) mutable {
         // The refusal carries the current value and its ETag, so the next try needs no read of
         // its own.
         if (r.status == 412) {
           std::string why;
           NodePtr current = Node::FromJson(r.body, &why, rest::kMaxAnswerDepth);
           transactionCache_[key] = current;
           if (!why.empty() || r.Header("etag").empty())
             return done(DatabaseError::Make(DatabaseErrorCode::OperationFailed, "The service gave no usable ETag"),
                         false, {});
           // `attempt` starts at 0, so with a limit of N there are at most N + 1 writes.
           if (attempt >= kMaxTransactionRetries)
             return done(DatabaseError::Make(DatabaseErrorCode::MaxRetries, "The transaction had too many retries."),
                         false, {});
           // Lost: run the handler again on the stored value.
           seen = current;
           if (!RunTransactionHandler(fn, path, seen, DataSnapshot(path, current), done, proposed)) return;
           return Attempt(path, fn, done, seen, proposed, r.Header("etag"), attempt + 1);
         }
         if (DatabaseError error = ErrorOf(r)) return done(error, false, {});
         std::string why;
         NodePtr stored = Node::FromJson(r.body, &why, rest::kMaxAnswerDepth);
         // The next transaction on this node starts from what the server stored, which may save it
         // a second run of the handler.
         transactionCache_[key] = stored;
         DataSnapshot snap(path, stored);
         // Held like any other write, so this client's listeners see the new value before the
         // transaction reports its commit.
         Complete(VersionOf(r), {path}, [done, snap] { done({}, true, snap); });
       },
       {path});
}

}  // namespace cloud
