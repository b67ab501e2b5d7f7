/*
 * Serves a JSON tree over HTTP: requests become reads, writes or long-lived event streams, and the
 * rules decide what a caller may do. Writes pass through Submit, where one waiting thread commits
 * for all that are queued. ApplyLocked changes the tree in memory and collects the events, then
 * StoreLocked persists the changes and releases those events, or puts the old values back. Methods
 * ending in Locked expect the caller to hold the service Lock, which guards the tree, indexes,
 * listeners and sessions. A session holds writes that are made when its stream ends, or at the
 * next Open if the process stopped first.
 */
#include "platform/cloud/server/Service.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "platform/cloud/RestProtocol.h"
#include "platform/cloud/Tree.h"
#include "platform/cloud/QueryIndex.h"
#include "platform/cloud/server/Rules.h"
#include "platform/cloud/server/Storage.h"
#include "platform/engine/Files.h"

namespace cloud::server {
namespace {
constexpr const char* kPermissionDenied = "Permission denied";

// Writes two lowercase digits per byte, high half first: 0xAB gives 10 and 11, so "ab".
std::string Hex(const unsigned char* bytes, std::size_t n) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string s(n * 2, '0');
  for (std::size_t i = 0; i < n; ++i) {
    s[2 * i] = kHex[bytes[i] >> 4];
    s[2 * i + 1] = kHex[bytes[i] & 15];
  }
  return s;
}

// The result is 64 hex digits. Tokens are looked up by this hash, and ETags are this hash of a
// value's JSON.
std::string Sha256(std::string_view text) {
  unsigned char md[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  EVP_Digest(text.data(), text.size(), md, &len, EVP_sha256(), nullptr);
  return Hex(md, len);
}

// Adds the surrounding quotes and the escapes. Bytes that are not valid UTF-8 are replaced, since
// the library's default handler would throw on them.
std::string Quoted(std::string_view text) {
  return nlohmann::json(std::string(text)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Depends on the value's JSON text alone, so a location that returns to an earlier value gets its
// earlier ETag back, whatever the version.
std::string ETagOf(const NodePtr& value) { return Sha256(Node::ToJson(value)); }

// Returns a shared handle rather than a pointer into the tree, so the result stays usable after
// the tree moves on.
NodePtr At(const NodePtr& root, const Path& path) {
  const NodePtr* found = Node::Find(root, path);
  return found ? *found : nullptr;
}

// "/rest/of/path" of `path` below `base` ("/" when they are equal).
std::string Relative(const Path& base, const Path& path) {
  // Only the length of base is used, so callers must know already that it contains path. With base
  // rooms/7 and path rooms/7/a/b the loop starts at segment 2 and gives "/a/b".
  std::string s;
  for (std::size_t i = base.size(); i < path.size(); ++i) {
    s += '/';
    s += path.segments()[i];
  }
  return s.empty() ? "/" : s;
}

// A write matters to a location from either side: above it the whole value may change, below it a
// part does. Siblings are unrelated.
bool Related(const Path& a, const Path& b) { return a.Contains(b) || b.Contains(a); }

// The path is quoted here, but json is pasted in unchanged and must already be JSON text.
std::string EventData(std::string_view path, const std::string& json) {
  std::string s = "{\"path\":";
  s += Quoted(path);
  s += ",\"data\":";
  s += json;
  s += '}';
  return s;
}

// The keys of a map as {key: true}; anything else as it is ("shallow" reads).
std::string Shallow(const NodePtr& n) {
  // A map such as {"a":{"x":1},"b":2} becomes {"a":true,"b":true}; a missing value or a plain one
  // has no keys to list and is written whole.
  if (!n || n->type != Node::Type::Map) return Node::ToJson(n);
  std::string s = "{";
  bool first = true;
  for (auto& [k, c] : n->children) {
    if (!first) s += ',';
    first = false;
    s += Quoted(k);
    s += ":true";
  }
  return s + "}";
}

// Parses a written value, refusing what the store refuses: more than kMaxDepth levels below the
// path it is written at, keys and texts over the hosted service's sizes.
bool ParseValue(const std::string& body, NodePtr& out, std::string& why) {
  std::string error;
  out = Node::FromJson(body, &error);
  // Failure is told by the error text, not by out, because a null node is also how a deletion is
  // written.
  if (!error.empty()) {
    why = "Invalid data; couldn't parse JSON object, array, or value. " + error;
    return false;
  }
  why = rest::CheckLimits(out);
  return why.empty();
}

// Splits "/.lsession/a/b.json" into {"lsession", "a", "b"} (false without ".json").
bool ExtensionSegments(const std::string& path, std::vector<std::string>& out) {
  constexpr std::string_view kSuffix = ".json";
  // The shortest path let through has 7 characters: "/." and the suffix. The length test comes
  // first so that the subtraction in compare cannot wrap.
  if (path.size() < 2 + kSuffix.size() || path.compare(path.size() - kSuffix.size(), kSuffix.size(), kSuffix) != 0)
    return false;
  std::string inner = path.substr(2, path.size() - 2 - kSuffix.size());
  std::size_t start = 0;
  // At least one segment is pushed, even if it is empty, so HandleExtension can read seg[0]
  // without a size check. Doubled slashes give empty segments.
  while (true) {
    std::size_t slash = inner.find('/', start);
    out.push_back(inner.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return true;
}

bool SameCaller(const Caller& a, const Caller& b) { return a.admin == b.admin && a.uid == b.uid; }
}  // namespace

// The text is twice as long as the byte count: NewId(16) returns 32 hex digits.
std::string Service::NewId(std::size_t bytes) {
  std::vector<unsigned char> b(bytes);
  if (RAND_bytes(b.data(), int(bytes)) != 1)
    for (auto& c : b) c = static_cast<unsigned char>(random_());
  return Hex(b.data(), bytes);
}

// Returns nullptr with the reason in error if the folder, the rules or the store cannot be used.
// The rules are parsed before the store is opened, so a bad rules file leaves the database
// untouched.
std::unique_ptr<Service> Service::Open(const Options& options, std::string* error) {
  std::unique_ptr<Service> s(new Service());
  s->options_ = options;
  if (!engine::files::CreateDirectories(options.folder)) {
    if (error) *error = "cannot create the folder " + options.folder;
    return nullptr;
  }
  if (!options.rulesFile.empty()) {
    auto text = engine::files::ReadFile(options.rulesFile);
    if (!text) {
      if (error) *error = "cannot read the rules file " + options.rulesFile;
      return nullptr;
    }
    std::string why;
    s->rules_ = Rules::Parse(*text, &why);
    if (!s->rules_) {
      if (error) *error = options.rulesFile + ": " + why;
      return nullptr;
    }
  }
  std::string why;
  s->storage_ = Storage::Open(engine::files::Join(options.folder, "cloud.db"), &why);
  if (!s->storage_) {
    if (error) *error = why;
    return nullptr;
  }
  // The version continues from the stored one, so numbers keep rising across restarts.
  s->version_ = s->storage_->LastVersion();
  s->root_ = s->storage_->Load(s->version_, &why);
  if (!why.empty()) {
    if (error) *error = "cannot read the store: " + why;
    return nullptr;
  }
  for (auto& [hash, uid] : s->storage_->Users()) s->tokens_[hash] = uid;
  // Made anew at each start, so an admin token from an earlier run no longer matches.
  s->adminToken_ = s->NewId(32);
  s->adminHash_ = Sha256(s->adminToken_);
  s->instance_ = s->NewId(8);

  // The connections of an earlier run are gone: make what they left to do when they end.
  auto left = s->storage_->OnDisconnectWrites();
  // CommitLocked needs the lock held, even though no other thread knows this service yet.
  Lock lock(*s);
  for (std::size_t i = 0; i < left.size();) {
    const std::string session = left[i].session;
    Caller caller{true, false, left[i].uid};
    Writes writes;
    // Gathers the run of neighbouring rows with the same session id into one commit, moving the
    // outer index along. Rows whose path or value no longer parses are left out.
    for (; i < left.size() && left[i].session == session; ++i) {
      Path p = Path::Parse(left[i].path);
      std::string err;
      NodePtr v = Node::FromJson(left[i].json, &err);
      if (p.valid() && err.empty()) writes.emplace_back(p, v);
    }
    s->CommitLocked(caller, std::move(writes), true);
    s->storage_->RemoveSession(session);
  }
  return s;
}

Service::~Service() { Shutdown(); }

// Streams are woken only after the mutex is released, so a woken thread does not run straight into
// a lock still held here. The list is swapped out first because wakes_ itself is guarded by that
// mutex.
Service::Lock::~Lock() {
  std::vector<std::shared_ptr<EventStream>> wakes;
  wakes.swap(service_.wakes_);
  lock_.unlock();
  for (auto& stream : wakes) stream->Wake();
}

// Returns milliseconds since the Unix epoch, or the fixed value set through the test clock.
int64_t Service::Now() const {
  if (clockSet_) return clockMs_;
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

std::size_t Service::sessionCount() const {
  Lock lock(*this);
  return sessions_.size();
}

void Service::Shutdown() {
  Lock lock(*this);
  for (auto& [p, l] : listens_) l.out->Close();
  for (auto& [id, s] : sessions_) s.out->Close();
}

bool Service::WantsStream(const HttpRequest& r) {
  return r.method == "GET" && r.Header("accept").find("text/event-stream") != std::string::npos;
}

std::string Service::KeepAlive() { return rest::EventText("keep-alive", "null"); }

// Has three results: no token gives a default caller, a known token gives its user or the admin,
// and an unknown one gives nullopt, which callers answer with 401 instead of treating it as no
// token.
std::optional<Caller> Service::Identify(const HttpRequest& r) const {
  Caller c;
  const std::string* token = r.Param("auth");
  if (!token || token->empty()) return c;
  std::string hash = Sha256(*token);
  if (hash == adminHash_) {
    c.signedIn = c.admin = true;
    c.uid = "admin";
    return c;
  }
  // The token table has its own mutex, so identifying a caller does not wait for a commit that
  // holds the service lock.
  std::lock_guard lock(tokensMutex_);
  auto it = tokens_.find(hash);
  if (it == tokens_.end()) return std::nullopt;
  c.signedIn = true;
  c.uid = it->second;
  return c;
}

HttpResponse Service::Handle(const HttpRequest& request) {
  if (request.body.size() > options_.maxBodyBytes) return HttpResponse::Error(413, "The request body is too large");
  std::optional<Caller> caller = Identify(request);
  if (!caller) return HttpResponse::Error(401, "The auth token is not valid");
  HttpRequest r = request;
  // Only a POST can stand for another method, and only for these three; any other header value
  // leaves it a POST.
  if (r.method == "POST") {
    const std::string& override = r.Header("x-http-method-override");
    if (override == "PUT" || override == "PATCH" || override == "DELETE") r.method = override;
  }
  // A leading dot marks the service's own endpoints. "/.json" is the exception: it is the data
  // location of the root.
  if (r.path.size() >= 2 && r.path[0] == '/' && r.path[1] == '.' && r.path != "/.json")
    return HandleExtension(r, *caller);
  return HandleData(r, *caller);
}

// Without a rules file, or for the admin, the answer is yes and no rule is evaluated.
bool Service::CanReadLocked(const NodePtr& root, const Path& path, const Caller& caller) const {
  return !rules_ || caller.admin || rules_->CanRead(TreeOf(root), path, caller, Now());
}

HttpResponse Service::Read(const HttpRequest& r, const Caller& caller, const Path& path) {
  QueryParams q;
  q.path = path;
  std::string why;
  if (!rest::ParseQuery(r.params, q, &why)) return HttpResponse::Error(400, why);
  // Ordering by key needs no index. The test comes before the lock and the permission check, and
  // it applies to the admin too.
  if (rules_ && q.order != QueryParams::Order::Key && !rules_->Indexed(q))
    return HttpResponse::Error(400, "Index not defined, add \".indexOn\": \"" +
                                        (q.order == QueryParams::Order::Value ? std::string(".value")
                                                                              : q.childPath.ToString()) +
                                        "\", for path \"/" + path.ToString() + "\", to the rules");
  NodePtr value;
  {
    // The lock covers only the permission check and the selection. The JSON is made afterwards
    // from the held node, which later writes copy instead of changing while it is held.
    Lock lock(*this);
    if (!CanReadLocked(root_, path, caller)) return HttpResponse::Error(401, kPermissionDenied);
    value = SelectLocked(root_, q).node();
  }
  const std::string* shallow = r.Param("shallow");
  HttpResponse res = HttpResponse::Json(shallow && *shallow == "true" ? Shallow(value) : Node::ToJson(value));
  // The ETag is that of the full selected value, even when the body is the shallow form.
  if (r.Header("x-firebase-etag") == "true") res.headers.emplace_back("ETag", ETagOf(value));
  return res;
}

// Turns each writing method into a list of path and value pairs, so that one commit path serves
// them all. A DELETE is a write of null, and a POST is a PUT at a newly made child key.
HttpResponse Service::HandleData(const HttpRequest& r, const Caller& caller) {
  Path path;
  std::string why;
  if (!rest::ParseLocation(r.path, path, &why)) return HttpResponse::Error(400, why);
  if (r.method == "GET") return Read(r, caller, path);

  Writes writes;
  std::string answerName;
  bool patch = false;
  if (r.method == "PUT" || r.method == "POST") {
    NodePtr value;
    if (r.method == "POST") {
      std::lock_guard lock(pushIdsMutex_);
      answerName = pushIds_.Next(Now());
      path = path.ChildKey(answerName);
    }
    if (!ParseValue(r.body, value, why)) return HttpResponse::Error(400, why);
    writes.emplace_back(path, std::move(value));
  } else if (r.method == "DELETE") {
    writes.emplace_back(path, nullptr);
  } else if (r.method == "PATCH") {
    // The depth is measured on the raw text before a tree is built. The extra level is the body's
    // own object, which wraps the values.
    patch = true;
    // The keys are paths below the location, so the body is read key by key.
    if (rest::JsonDepth(r.body) > kMaxDepth + 1) return HttpResponse::Error(400, "Data is nested too deeply");
    auto body = nlohmann::json::parse(r.body, nullptr, false);
    if (body.is_discarded() || !body.is_object()) return HttpResponse::Error(400, "A PATCH body must be a JSON object");
    std::vector<Path> rels;
    for (auto it = body.begin(); it != body.end(); ++it) {
      Path rel = Path::Parse(it.key());
      if (!rel.valid() || rel.isRoot())
        return HttpResponse::Error(400, rel.valid() ? "An update key names no child" : rel.error());
      // Each pair of paths must be disjoint, or the result would depend on the order of the
      // writes: "a" with "a/b" is refused, while "a/b" with "a/c" is fine.
      for (auto& other : rels)
        if (other.Contains(rel) || rel.Contains(other))
          return HttpResponse::Error(400, "Update paths overlap: \"" + other.ToString() + "\" and \"" + it.key() + "\"");
      rels.push_back(rel);
      Path full = path;
      for (auto& seg : rel.segments()) full = full.ChildKey(seg);
      if (!full.valid()) return HttpResponse::Error(400, full.error());
      NodePtr value;
      if (!ParseValue(it.value().dump(), value, why)) return HttpResponse::Error(400, why);
      writes.emplace_back(std::move(full), std::move(value));
    }
  } else {
    return HttpResponse::Error(405, "Method not allowed");
  }

  const std::string& ifMatch = r.Header("if-match");
  // ApplyLocked compares the ETag with the location of the first write alone, which does not fit a
  // request with several locations.
  if (!ifMatch.empty() && patch) return HttpResponse::Error(400, "if-match goes with PUT and DELETE only");
  // The paths are copied because the writes are moved into the job, while the answer still needs
  // to know where they went.
  std::vector<Path> written;
  for (auto& w : writes) written.push_back(w.first);
  const std::string* print = r.Param("print");
  const bool silent = print && *print == "silent";
  HttpResponse res;
  // The job points at this function's locals, and its answer captures them by reference. That
  // holds because Submit does not return before the job is done.
  Job job{&caller, std::move(writes), ifMatch.empty() ? nullptr : &ifMatch, {}, {}};
  // Runs under the service lock, perhaps on another request's thread, right after this job is
  // applied and before the next one in the batch. root_ therefore shows exactly this write's
  // result.
  job.answer = [&](const Outcome& o) {
    res.headers.emplace_back(rest::kVersionHeader, std::to_string(o.version));
    // A PATCH with an empty object writes nothing, so the location itself supplies the ETag.
    if (!ifMatch.empty() || r.Header("x-firebase-etag") == "true")
      res.headers.emplace_back("ETag", ETagOf(At(root_, written.empty() ? path : written.front())));
    if (silent) {
      res.status = 204;
    } else if (!answerName.empty()) {
      res.body = "{\"name\":" + Quoted(answerName) + "}";
    } else if (patch) {
      res.body = "{";
      for (std::size_t i = 0; i < written.size(); ++i) {
        if (i) res.body += ',';
        // Dropping the leading slash turns the relative path back into an update key: for a PATCH
        // at a that wrote a/b/c, "/b/c" becomes "b/c".
        res.body += Quoted(Relative(path, written[i]).substr(1)) + ":" + Node::ToJson(At(root_, written[i]));
      }
      res.body += "}";
    } else {
      res.body = Node::ToJson(At(root_, path));
    }
  };
  Submit(job);
  // Must be tested before res is used: the answer may have been filled in already when storing the
  // batch failed.
  if (job.outcome.refused) return job.outcome.refusal;
  return res;
}

// Applies and stores one set of writes at once, for work that already holds the lock and so cannot
// wait in Submit. A dry run stops after the rules and leaves no trace in the tree.
Service::Outcome Service::CommitLocked(const Caller& caller, Writes writes, bool checkRules, const std::string* ifMatch,
                                      bool dryRun) {
  // Taken before ApplyLocked raises version_, since StoreLocked goes back to this number on
  // failure.
  const uint64_t before = version_;
  std::vector<Applied> applied(1);
  Outcome o = ApplyLocked(caller, std::move(writes), checkRules, ifMatch, dryRun, applied[0]);
  if (o.refused || dryRun) return o;
  std::string why;
  if (!StoreLocked(applied, before, why)) {
    o.refused = true;
    o.refusal = HttpResponse::Error(500, "The write could not be stored: " + why);
  }
  return o;
}

// Makes the writes in memory only. On success the tree, version and indexes have moved on and the
// events wait in applied, so StoreLocked must follow before the lock is released. On a refusal or
// a dry run everything is back as it was.
Service::Outcome Service::ApplyLocked(const Caller& caller, Writes writes, bool checkRules, const std::string* ifMatch,
                                     bool dryRun, Applied& applied) {
  Outcome o;
  // Tested before anything is changed, so there is nothing to undo. The 412 answer carries the
  // current value and its ETag, from which the client can try again.
  if (ifMatch && !writes.empty()) {
    NodePtr current = At(root_, writes.front().first);
    std::string etag = ETagOf(current);
    if (etag != *ifMatch) {
      o.refused = true;
      o.refusal = HttpResponse::Json(Node::ToJson(current), 412);
      o.refusal.headers.emplace_back("ETag", etag);
      return o;
    }
  }
  const int64_t now = Now();
  const uint64_t version = version_ + 1;
  // Written in place (a node copied only where a reader still holds it, so a write costs what it
  // touches, not the size of its siblings), with what was there kept to put back on a refusal.
  auto& old = applied.old;
  old.reserve(writes.size());
  // All old values are read before the first write, so none of them shows a half-made state.
  for (auto& w : writes) old.emplace_back(w.first, At(root_, w.first));
  std::vector<Path> paths;
  for (auto& [p, v] : writes) {
    const NodePtr* cur = Node::Find(root_, p);
    Node::Prepare(v, version, now, cur ? cur->get() : nullptr);
    // Only paths that WriteAt reports as changed go to the indexes and the store. All written
    // paths are still checked by the rules and announced to listeners.
    if (WriteAt(root_, p, std::move(v), version)) applied.changed.push_back(p);
    paths.push_back(p);
  }
  // Also empties applied, so that no change or event of a refused write can reach StoreLocked.
  auto undo = [&] {
    for (auto it = old.rbegin(); it != old.rend(); ++it) WriteAt(root_, it->first, it->second, version);
    applied = {};
  };
  if (checkRules && rules_ && !caller.admin) {
    // Both views read the tree as already written, the first one overlaid with the old values, so
    // this must run before undo.
    std::string why = rules_->CheckWrite(TreeBefore(root_, old), TreeOf(root_), paths, caller, now);
    if (!why.empty()) {
      undo();
      o.refused = true;
      o.refusal = HttpResponse::Error(401, kPermissionDenied);
      return o;
    }
  }
  if (dryRun) {
    undo();
    return o;
  }
  // Raised only for accepted writes: with version_ at 41, a refused write leaves 41 and the next
  // accepted one gets 42.
  version_ = version;
  indexes_.Update(root_, applied.changed);
  NotifyLocked(root_, paths, version, applied.events);
  o.version = version;
  return o;
}

// Takes the results of one or more applied jobs and makes them lasting with a single storage
// write, so they succeed or fail together. before is the version ahead of the first job.
bool Service::StoreLocked(std::vector<Applied>& applied, uint64_t before, std::string& why) {
  std::vector<Path> changed;
  for (auto& a : applied) changed.insert(changed.end(), a.changed.begin(), a.changed.end());
  if (!changed.empty() && !storage_->Write(root_, changed, version_, &why)) {
    // Goes back newest first. If one job changed a location from 1 to 2 and the next from 2 to 3,
    // restoring 2 and then 1 ends at the right value; the other order would leave 2.
    for (auto a = applied.rbegin(); a != applied.rend(); ++a)
      for (auto it = a->old.rbegin(); it != a->old.rend(); ++it) WriteAt(root_, it->first, it->second, version_);
    version_ = before;
    // The indexes had followed the new values, so the same paths are updated again, now from the
    // restored tree.
    indexes_.Update(root_, changed);
    return false;
  }
  for (auto& a : applied)
    for (auto& e : a.events) {
      // Events leave only after the storage write succeeded, so no listener is told of a value
      // that was then rolled back. Streams that need waking are noted in wakes_ for the Lock to
      // wake once it has let go.
      if (e.last)
        e.out->Finish(*e.text);
      else if (e.out->QueueQuietly(*e.text))
        wakes_.push_back(std::move(e.out));
    }
  return true;
}

// Blocks until the job is committed or refused. If B and C arrive while A is committing, both
// wait; when A finishes, whichever wakes first commits the two together and the other finds its
// job done.
void Service::Submit(Job& job) {
  std::unique_lock queue(commitMutex_);
  commitQueue_.push_back(&job);
  while (!job.done) {
    if (committing_) {
      committed_.wait(queue);
      continue;
    }
    // This request leads the next commit: it makes every request waiting, its own included.
    committing_ = true;
    // The caller's own job is sure to be in this batch: a job leaves the queue only with a leader,
    // and that leader marks it done before it lets another lead.
    std::vector<Job*> batch;
    batch.swap(commitQueue_);
    // Released during the commit so that further requests can queue up for the next batch.
    queue.unlock();
    struct Release {
      Service& s;
      std::vector<Job*>& batch;
      std::unique_lock<std::mutex>& queue;
      // A destructor does this so that it also happens when the commit throws; otherwise the
      // waiting requests would never wake. The flags are set under the mutex because waiters test
      // them there.
      ~Release() {
        queue.lock();
        for (Job* j : batch) j->done = true;
        s.committing_ = false;
        s.committed_.notify_all();
      }
    } release{*this, batch, queue};
    CommitBatch(batch);
  }
}

// Applies the jobs in queue order, each on top of the ones before it, and stores them once. With
// version_ at 10 and the second of three jobs refused, the others get 11 and 12; if storing fails,
// the version returns to 10.
void Service::CommitBatch(const std::vector<Job*>& batch) {
  Lock lock(*this);
  const uint64_t before = version_;
  std::vector<Applied> applied;
  std::vector<Job*> made;
  for (Job* job : batch) {
    Applied a;
    // The if-match test sees what earlier jobs of this batch wrote, so of two jobs expecting the
    // same old value, the second is refused once the first has changed it.
    job->outcome = ApplyLocked(*job->caller, std::move(job->writes), true, job->ifMatch, false, a);
    if (job->outcome.refused) continue;
    applied.push_back(std::move(a));
    made.push_back(job);
    if (job->answer) job->answer(job->outcome);
  }
  std::string why;
  // The tree is already restored here. Jobs refused earlier keep their own refusal; only the
  // applied ones are turned into errors.
  if (!StoreLocked(applied, before, why))
    for (Job* job : made) {
      job->outcome.refused = true;
      job->outcome.refusal = HttpResponse::Error(500, "The write could not be stored: " + why);
    }
}

DataSnapshot Service::SelectLocked(const NodePtr& root, const QueryParams& q) { return indexes_.Select(root, q); }

// Picks the smallest event that brings a listener up to date. For a listener at rooms/7, a write
// at rooms/7/a gives a put at "/a", and a write of rooms/7/a and rooms/7/b together gives one
// patch at "/" with the keys "a" and "b".
std::pair<const char*, std::string> Service::StreamEventLocked(const Listen& l, const NodePtr& root,
                                                              const std::vector<Path>& paths) {
  const Path& at = l.query.path;
  // With a filter or limit, one write can move other children in or out of the result, so the
  // whole selection is sent again.
  if (!l.query.IsDefault()) return {"put", EventData("/", Node::ToJson(SelectLocked(root, l.query).node()))};
  std::vector<const Path*> below;
  for (auto& p : paths) {
    if (!Related(at, p)) continue;
    // A write at the location or above it replaces the whole value, which makes any finer changes
    // collected so far pointless.
    if (p.Contains(at)) return {"put", EventData("/", Node::ToJson(At(root, at)))};
    below.push_back(&p);
  }
  if (below.size() == 1) return {"put", EventData(Relative(at, *below[0]), Node::ToJson(At(root, *below[0])))};
  std::string data = "{";
  for (std::size_t i = 0; i < below.size(); ++i) {
    if (i) data += ',';
    data += Quoted(Relative(at, *below[i]).substr(1)) + ":" + Node::ToJson(At(root, *below[i]));
  }
  data += "}";
  return {"patch", EventData("/", data)};
}

// Builds the events but does not send them, because the write is not stored yet. Listeners with no
// related path are passed over.
void Service::NotifyLocked(const NodePtr& root, const std::vector<Path>& paths, uint64_t version,
                           std::vector<Event>& out) {
  std::map<std::string, std::shared_ptr<const std::string>> byLocation;
  for (auto& [ptr, l] : listens_) {
    bool related = false;
    for (auto& p : paths)
      if (Related(l.query.path, p)) {
        related = true;
        break;
      }
    if (!related) continue;
    // Read permission is tested again on each related change, as the rules may depend on the data
    // just written. A listener that loses it gets a cancel event marked as its last.
    if (!CanReadLocked(root, l.query.path, l.caller)) {
      out.push_back({l.out, std::make_shared<const std::string>(
                                rest::EventText("cancel", Quoted(kPermissionDenied), version)), true});
      continue;
    }
    // Streams of one location see one event: a room many devices follow is written out once.
    std::shared_ptr<const std::string> made;
    std::shared_ptr<const std::string>* text = &made;
    // The shared text is keyed by location alone, so only default queries may use it; filtered
    // ones at the same location can differ and write their own.
    if (l.query.IsDefault()) text = &byLocation[l.query.path.ToString()];
    if (!*text) {
      auto [name, data] = StreamEventLocked(l, root, paths);
      *text = std::make_shared<const std::string>(rest::EventText(name, data, version));
    }
    out.push_back({l.out, *text, false});
  }
}

// Opens either a session stream or a listener on a data location. Returns nullptr with the answer
// in refusal when it may not be opened.
std::shared_ptr<EventStream> Service::OpenStream(const HttpRequest& r, HttpResponse& refusal) {
  std::optional<Caller> identified = Identify(r);
  if (!identified) {
    refusal = HttpResponse::Error(401, "The auth token is not valid");
    return nullptr;
  }
  const Caller& caller = *identified;
  auto out = std::make_shared<EventStream>(options_.maxQueuedBytes);
  // The stream's address serves as its key in listens_ and in a session's set of streams, and is
  // what the end callback reports.
  EventStream* key = out.get();
  std::weak_ptr<EventStream> weak = out;
  if (r.path == "/.lsession.json") {
    Lock lock(*this);
    std::string id = NewId(16);
    Session& s = sessions_[id];
    s.caller = caller;
    s.out = out;
    out->onEnd = [this, key] { StreamEnded(key); };
    // The first event tells the client its session id, which it then names when it opens listeners
    // or registers writes.
    out->Queue(rest::EventText("put", EventData("/", "{\"id\":" + Quoted(id) + "}"), version_));
    return out;
  }
  Path path;
  std::string why;
  if (!rest::ParseLocation(r.path, path, &why)) {
    refusal = HttpResponse::Error(400, why);
    return nullptr;
  }
  QueryParams q;
  q.path = path;
  if (!rest::ParseQuery(r.params, q, &why)) {
    refusal = HttpResponse::Error(400, why);
    return nullptr;
  }
  if (rules_ && q.order != QueryParams::Order::Key && !rules_->Indexed(q)) {
    refusal = HttpResponse::Error(400, "Index not defined for path \"/" + path.ToString() + "\"");
    return nullptr;
  }
  // Held from the permission check until the first value is queued. No commit can fall between
  // that value and the registration, so the listener neither misses a change nor gets one older
  // than its starting value.
  Lock lock(*this);
  if (!CanReadLocked(root_, path, caller)) {
    refusal = HttpResponse::Error(401, kPermissionDenied);
    return nullptr;
  }
  // Counted per user id over all of that user's listeners, and raised only once nothing can refuse
  // the stream any more. StreamEnded takes it down again.
  std::size_t& count = streamsPerUser_[caller.uid];
  if (count >= options_.maxStreamsPerUser) {
    refusal = HttpResponse::Error(429, "Too many open streams");
    return nullptr;
  }
  ++count;
  Listen& l = listens_[key];
  l.out = out;
  l.query = q;
  l.caller = caller;
  const std::string& session = r.Header(std::string("x-longshot-session"));
  auto s = sessions_.find(session);
  // A listener joins a session only if the same caller opened both. Otherwise it still opens, but
  // does not end with that session.
  if (s != sessions_.end() && SameCaller(s->second.caller, caller)) {
    l.session = session;
    s->second.streams.insert(key);
  }
  // The callback keeps a plain pointer to the service, which must therefore still exist whenever a
  // stream ends.
  out->onEnd = [this, key] { StreamEnded(key); };
  NodePtr first = q.IsDefault() ? At(root_, path) : SelectLocked(root_, q).node();
  out->Queue(rest::EventText("put", EventData("/", Node::ToJson(first)), version_));
  return out;
}

// Called when a stream is over. A listener is simply unregistered, while the end of a session's
// own stream counts as the client's disconnect and ends the session.
void Service::StreamEnded(EventStream* stream) {
  Lock lock(*this);
  auto it = listens_.find(stream);
  if (it != listens_.end()) {
    auto count = streamsPerUser_.find(it->second.caller.uid);
    // The entry is dropped at zero so that the table does not grow with users who have left.
    if (count != streamsPerUser_.end() && count->second > 0 && --count->second == 0) streamsPerUser_.erase(count);
    auto s = sessions_.find(it->second.session);
    if (s != sessions_.end()) s->second.streams.erase(stream);
    listens_.erase(it);
    return;
  }
  for (auto& [id, s] : sessions_)
    if (s.out.get() == stream) {
      // Erases the entry the loop stands on, so the method must return without advancing it.
      EndSessionLocked(id);
      return;
    }
}

// The id is taken by value because StreamEnded passes the map's own key, which is destroyed by the
// erase while the id is still needed for the storage.
void Service::EndSessionLocked(std::string id) {
  auto it = sessions_.find(id);
  if (it == sessions_.end()) return;
  // Moved out and erased before the writes are made, so a second end of the same session, say a
  // DELETE followed by the stream closing, finds nothing and does not repeat them.
  Session s = std::move(it->second);
  sessions_.erase(it);
  if (!s.onDisconnect.empty()) {
    Writes all;
    for (auto& w : s.onDisconnect) all.emplace_back(w.path, w.value);
    // Tried first as one commit, so listeners see the writes together. One refused write refuses
    // the whole set, hence the single attempts after it.
    if (CommitLocked(s.caller, all, true).refused) {
      // Some are no longer allowed: make those that still are.
      for (auto& w : s.onDisconnect) CommitLocked(s.caller, {{w.path, w.value}}, true);
    }
    // Removed only after the commit: if the process stops in between, the rows are still there and
    // Open makes the writes.
    storage_->RemoveSession(id);
  }
  for (EventStream* stream : s.streams) {
    // The set holds bare addresses, so each is looked up before use.
    auto l = listens_.find(stream);
    if (l != listens_.end()) l->second.out->Close();
  }
  s.out->Close();
}

// Creates a user with a random id and token. The token is given out in this answer alone; the
// store and the table receive its hash.
HttpResponse Service::SignUp() {
  static constexpr char kChars[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  std::string token = NewId(32);
  std::string raw = NewId(28);
  std::string uid(28, '0');
  // Two hex digits make one byte, and its remainder by 62 picks a character: "3f" is 63, which
  // leaves 1 and gives '1'. The 28 random bytes thus yield 28 characters.
  for (std::size_t i = 0; i < uid.size(); ++i) uid[i] = kChars[std::stoi(raw.substr(2 * i, 2), nullptr, 16) % 62];
  std::string hash = Sha256(token);
  std::string why;
  Lock lock(*this);
  // Stored before it enters the table, so a token that could not be saved is not accepted in this
  // run either.
  if (!storage_->AddUser(hash, uid, &why)) return HttpResponse::Error(500, "The sign-in could not be stored: " + why);
  std::lock_guard tokens(tokensMutex_);
  tokens_[hash] = uid;
  return HttpResponse::Json("{\"uid\":" + Quoted(uid) + ",\"token\":" + Quoted(token) + "}");
}

// Handles the sign-in, the test clock and the session endpoints. From the session lookup on, the
// lock is held to the end, which keeps the reference to the session valid.
HttpResponse Service::HandleExtension(const HttpRequest& r, const Caller& caller) {
  std::vector<std::string> seg;
  if (!ExtensionSegments(r.path, seg)) return HttpResponse::Error(404, "No such location");
  if (seg[0] == "auth") {
    if (seg.size() == 2 && seg[1] == "anonymous" && r.method == "POST") return SignUp();
    return HttpResponse::Error(404, "No such location");
  }
  if (seg[0] == "test") {
    if (!options_.testMode || seg.size() != 2 || seg[1] != "clock" || r.method != "PUT")
      return HttpResponse::Error(404, "No such location");
    auto v = Variant::FromJson(r.body);
    // A number fixes the clock at that time; null hands it back to the system clock.
    if (!v || (!v->isNull() && !v->isNumber())) return HttpResponse::Error(400, "The clock is a number of ms or null");
    Lock lock(*this);
    clockSet_ = !v->isNull();
    clockMs_ = v->int64Value();
    return HttpResponse::Json(r.body);
  }
  if (seg[0] != "lsession") return HttpResponse::Error(404, "No such location");
  // Needs no session. The instance id changes with each start, so a client can tell that the
  // server was restarted.
  if (seg.size() == 2 && seg[1] == "ping" && r.method == "GET")
    return HttpResponse::Json("{\"instance\":" + Quoted(instance_) + "}");
  if (seg.size() < 2) return HttpResponse::Error(404, "No such location");
  Lock lock(*this);
  auto it = sessions_.find(seg[1]);
  // Another caller's session gets the same answer as one that does not exist.
  if (it == sessions_.end() || !SameCaller(it->second.caller, caller))
    return HttpResponse::Error(404, "No such session");
  Session& s = it->second;
  if (seg.size() == 2 && r.method == "DELETE") {
    EndSessionLocked(seg[1]);
    return HttpResponse::Json("null");
  }
  // Events are queued under this same lock, so the mark lands behind all those up to the returned
  // version. A client that has seen it on a stream has received that stream's earlier events.
  if (seg.size() == 3 && seg[2] == "sync" && r.method == "POST") {
    std::string mark = rest::EventText("keep-alive", "null", version_);
    s.out->Queue(mark);
    for (EventStream* stream : s.streams) {
      auto l = listens_.find(stream);
      if (l != listens_.end()) l->second.out->Queue(mark);
    }
    return HttpResponse::Json("{\"version\":" + std::to_string(version_) + "}");
  }
  if (seg.size() >= 3 && seg[2] == "ondisconnect") {
    std::string location = "/";
    // Rebuilds a data location from the remaining segments:
    // "/.lsession/ID/ondisconnect/rooms/7.json" gives "/rooms/7.json", and with no further
    // segments it is "/.json", the root.
    for (std::size_t i = 3; i < seg.size(); ++i) location += (i > 3 ? "/" : "") + seg[i];
    location += ".json";
    Path path;
    std::string why;
    if (!rest::ParseLocation(location, path, &why)) return HttpResponse::Error(400, why);
    if (r.method == "DELETE") {
      std::vector<Session::Write> kept;
      for (auto& w : s.onDisconnect) {
        // Cancels the writes registered at the location and below it; one registered above stays.
        if (path.Contains(w.path))
          storage_->RemoveOnDisconnect(seg[1], w.seq);
        else
          kept.push_back(std::move(w));
      }
      s.onDisconnect = std::move(kept);
      return HttpResponse::Json("null");
    }
    if (r.method != "PUT") return HttpResponse::Error(405, "Method not allowed");
    NodePtr value;
    if (!ParseValue(r.body, value, why)) return HttpResponse::Error(400, why);
    // Checked now, as if made now, so that a refused one fails when it is registered.
    if (rules_ && !caller.admin && CommitLocked(caller, {{path, value}}, true, nullptr, /*dryRun=*/true).refused)
      return HttpResponse::Error(401, kPermissionDenied);
    Storage::Pending row{seg[1], s.nextSeq, caller.uid, path.ToString(), Node::ToJson(value)};
    // Stored first, and the sequence number moves on only afterwards, so a failure leaves the
    // session's list and numbering as they were.
    if (!storage_->AddOnDisconnect(row, &why)) return HttpResponse::Error(500, "Not stored: " + why);
    s.onDisconnect.push_back({s.nextSeq++, path, value});
    return HttpResponse::Json("null");
  }
  return HttpResponse::Error(404, "No such location");
}

}  // namespace cloud::server
