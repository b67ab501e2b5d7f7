/*
 * Keeps a tree of nodes in a SQLite database as one row per leaf, keyed by the leaf's slash-joined
 * path; maps get no row and are rebuilt from the paths. Open prepares the connection, the tables
 * and the statements that are reused, Load turns the rows back into a tree, and Write replaces the
 * rows at and below each changed path from the new tree, together with its version, in one
 * transaction. Users, pending on-disconnect writes and settings sit in tables of their own, each
 * changed by a single statement. Everything shares one connection opened without SQLite's own
 * mutex, so calls must not overlap between threads.
 */
#include "platform/cloud/server/Storage.h"

#include <sqlite3.h>

#include <string_view>

namespace cloud::server {
namespace {
// These numbers are stored in the kind column, so existing ones must keep their meaning. The kind
// is what tells true from the integer 1, since both are stored as integers. Load reads a number it
// has no case for as a string.
enum Kind : int { kBool = 0, kInt = 1, kDouble = 2, kText = 3 };

// Borrows a prepared statement for one run and leaves it reset and unbound for the next, without
// finalizing it. Two of these over the same sqlite3_stmt must not be alive together, as they would
// share its bindings and its position.
class Statement {
 public:
  explicit Statement(sqlite3_stmt* s) : s_(s) {}
  ~Statement() {
    sqlite3_reset(s_);
    sqlite3_clear_bindings(s_);
  }
  // SQLITE_TRANSIENT makes SQLite copy the text, so a temporary such as `prefix + "/"` may be
  // passed. An empty std::string still binds as empty text rather than NULL, which the row for a
  // leaf at the root relies on.
  Statement& Text(int i, std::string_view t) {
    sqlite3_bind_text(s_, i, t.data(), int(t.size()), SQLITE_TRANSIENT);
    return *this;
  }
  Statement& Int(int i, int64_t v) {
    sqlite3_bind_int64(s_, i, v);
    return *this;
  }
  // Meant for statements that return no rows: a step that yields a row counts as failure here,
  // just like an error.
  bool Run() { return sqlite3_step(s_) == SQLITE_DONE; }
  sqlite3_stmt* get() { return s_; }

 private:
  sqlite3_stmt* s_;
};

// The view points into SQLite's memory and is valid only until the statement is stepped, reset or
// finalized, so callers copy whatever they keep. The text is fetched before its length because
// that call may convert the value. NULL gives an empty view.
std::string_view ColumnText(sqlite3_stmt* s, int i) {
  auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s, i));
  return p ? std::string_view(p, std::size_t(sqlite3_column_bytes(s, i))) : std::string_view();
}

// Calls `leaf(path, node)` for every leaf of `node`, whose own path is `prefix`.
template <class F>
void Leaves(const NodePtr& node, std::string& prefix, F&& leaf) {
  // A null node or an empty map yields no leaf, so neither leaves a row behind.
  if (!node) return;
  if (node->type != Node::Type::Map) {
    leaf(prefix, *node);
    return;
  }
  // One buffer serves the whole walk: each child appends its key and the resize takes it off
  // again. From an empty prefix, key "a" gives "a" without a leading slash, and its child "b" then
  // gives "a/b".
  const std::size_t keep = prefix.size();
  for (auto& [k, c] : node->children) {
    if (keep) prefix += '/';
    prefix += k;
    Leaves(c, prefix, leaf);
    prefix.resize(keep);
  }
}
}  // namespace

std::unique_ptr<Storage> Storage::Open(const std::string& file, std::string* error) {
  std::unique_ptr<Storage> s(new Storage());
  // SQLite usually hands back a handle even when opening fails. It is already held by `s`, so the
  // message can be read from it and the destructor closes it.
  if (sqlite3_open_v2(file.c_str(), &s->db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                      nullptr) != SQLITE_OK) {
    if (error) *error = "cannot open " + file + ": " + (s->db_ ? sqlite3_errmsg(s->db_) : "out of memory");
    return nullptr;
  }
  // Waits up to two seconds for a lock held by another connection before failing as busy. It is
  // set before the schema runs so that those statements wait too.
  sqlite3_busy_timeout(s->db_, 2000);
  // WAL with NORMAL sync: a commit survives the process being killed at any instant; a power loss
  // may take back the last commits since the log was last synced, never leaving a torn store.
  const char* schema =
      "PRAGMA journal_mode=WAL;"
      "PRAGMA synchronous=NORMAL;"
      "CREATE TABLE IF NOT EXISTS nodes(path TEXT PRIMARY KEY, kind INTEGER NOT NULL, value) WITHOUT ROWID;"
      "CREATE TABLE IF NOT EXISTS users(token_hash TEXT PRIMARY KEY, uid TEXT NOT NULL) WITHOUT ROWID;"
      "CREATE TABLE IF NOT EXISTS ondisconnect(session TEXT NOT NULL, seq INTEGER NOT NULL, uid TEXT NOT NULL,"
      " path TEXT NOT NULL, value TEXT NOT NULL, PRIMARY KEY(session, seq)) WITHOUT ROWID;"
      "CREATE TABLE IF NOT EXISTS meta(key TEXT PRIMARY KEY, value TEXT NOT NULL) WITHOUT ROWID;";
  std::string why;
  if (!s->Exec(schema, &why)) {
    if (error) *error = "cannot use " + file + ": " + why;
    return nullptr;
  }
  s->deleteExact_ = s->Prepare("DELETE FROM nodes WHERE path = ?1");
  s->deleteRange_ = s->Prepare("DELETE FROM nodes WHERE path > ?1 AND path < ?2");
  s->deleteAll_ = s->Prepare("DELETE FROM nodes");
  s->insert_ = s->Prepare("INSERT OR REPLACE INTO nodes(path, kind, value) VALUES(?1, ?2, ?3)");
  s->setMeta_ = s->Prepare("INSERT OR REPLACE INTO meta(key, value) VALUES(?1, ?2)");
  if (!s->deleteExact_ || !s->deleteRange_ || !s->deleteAll_ || !s->insert_ || !s->setMeta_) {
    if (error) *error = "cannot use " + file + ": " + s->LastError();
    return nullptr;
  }
  return s;
}

Storage::~Storage() {
  // The statements go first: sqlite3_close refuses to close a connection that still has
  // unfinalized ones.
  for (auto* st : statements_) sqlite3_finalize(st);
  if (db_) sqlite3_close(db_);
}

std::string Storage::LastError() const { return db_ ? sqlite3_errmsg(db_) : "no database"; }

bool Storage::Exec(const char* sql, std::string* error) {
  char* message = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
  if (error) *error = message ? message : LastError();
  sqlite3_free(message);
  return false;
}

// The statement belongs to `statements_` and lives until the destructor, so callers must not
// finalize it. Statements used once are prepared separately and finalized where they are used.
sqlite3_stmt* Storage::Prepare(const char* sql) {
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &st, nullptr) != SQLITE_OK) return nullptr;
  statements_.push_back(st);
  return st;
}

// A null result means either an empty store or a failure; only a failure sets `error`. Rows carry
// no version of their own, so every node gets the one passed in.
NodePtr Storage::Load(uint64_t version, std::string* error) {
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db_, "SELECT path, kind, value FROM nodes ORDER BY path", -1, &st, nullptr) != SQLITE_OK) {
    if (error) *error = LastError();
    return nullptr;
  }
  auto root = std::make_shared<Node>();
  root->version = version;
  NodePtr rootLeaf;
  // The chain of maps for the previous row's path, reused while the next row shares its prefix.
  std::vector<std::pair<std::string_view, Node*>> chain;
  std::vector<std::string_view> segments;
  int rc;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    std::string_view path = ColumnText(st, 0);
    auto leaf = std::make_shared<Node>();
    leaf->version = version;
    switch (sqlite3_column_int(st, 1)) {
      case kBool:
        leaf->type = Node::Type::Bool;
        leaf->boolean = sqlite3_column_int64(st, 2) != 0;
        break;
      case kInt:
        leaf->type = Node::Type::Int64;
        leaf->integer = sqlite3_column_int64(st, 2);
        break;
      case kDouble:
        leaf->type = Node::Type::Double;
        leaf->number = sqlite3_column_double(st, 2);
        break;
      default:
        leaf->type = Node::Type::String;
        leaf->text = ColumnText(st, 2);
        break;
    }
    // An empty path is the root itself holding a plain value. Such a row takes precedence over the
    // tree built from the others.
    if (path.empty()) {
      rootLeaf = std::move(leaf);
      continue;
    }
    segments.clear();
    for (std::size_t start = 0;;) {
      std::size_t slash = path.find('/', start);
      segments.push_back(path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start));
      if (slash == std::string_view::npos) break;
      start = slash + 1;
    }
    // The row's text stays valid only until the next step: the chain keeps keys of the tree instead.
    std::size_t common = 0;
    while (common < chain.size() && common + 1 < segments.size() && chain[common].first == segments[common]) ++common;
    // After "a/b/c" the chain holds a and b. For "a/b/d" both are kept and d goes straight into b;
    // for "a/x" only a is kept. The last segment is never matched against the chain, because it
    // names the leaf and not a map.
    chain.resize(common);
    Node* parent = common ? chain.back().second : root.get();
    for (std::size_t i = common; i + 1 < segments.size(); ++i) {
      auto it = parent->children.find(segments[i]);
      // If a leaf is stored at "a" and another row lies at "a/b", the leaf gives way to a map, so
      // the deeper row wins.
      if (it == parent->children.end() || it->second->type != Node::Type::Map) {
        auto map = std::make_shared<Node>();
        map->version = version;
        it = parent->children.insert_or_assign(std::string(segments[i]), std::move(map)).first;
      }
      // Casting const away is sound because the maps reached here were created by this call and
      // nobody else holds them yet.
      parent = const_cast<Node*>(it->second.get());
      chain.emplace_back(it->first, parent);
    }
    parent->children.insert_or_assign(std::string(segments.back()), std::move(leaf));
  }
  sqlite3_finalize(st);
  // The loop also ends on a read error, and a tree that is only partly read must not pass for the
  // whole one.
  if (rc != SQLITE_DONE) {
    if (error) *error = LastError();
    return nullptr;
  }
  if (rootLeaf) return rootLeaf;
  return root->children.empty() ? nullptr : NodePtr(std::move(root));
}

// Write stores the number as decimal digits under "version", in the same table SetSetting uses, so
// that key is reserved. A store without one gives 0.
uint64_t Storage::LastVersion() {
  std::string v = Setting("version");
  return v.empty() ? 0 : std::stoull(v);
}

// `root` is the tree after the change and `paths` only says where it differs. Repeated or
// overlapping paths therefore do no harm: each pass clears its part and writes the same final
// values again.
bool Storage::Write(const NodePtr& root, const std::vector<Path>& paths, uint64_t version, std::string* error) {
  auto fail = [&] {
    // The message is read before the rollback, which would replace it with its own result.
    if (error) *error = LastError();
    Exec("ROLLBACK", nullptr);
    return false;
  };
  // IMMEDIATE takes the write lock at once, so a busy database is reported before any row has been
  // touched.
  if (!Exec("BEGIN IMMEDIATE", error)) return false;
  std::string prefix;
  for (const Path& path : paths) {
    const NodePtr* found = Node::Find(root, path);
    // A path no longer in the tree gives null: its rows are deleted below and nothing is inserted.
    NodePtr value = found ? *found : nullptr;
    prefix = path.ToString();
    if (path.isRoot()) {
      if (!Statement(deleteAll_).Run()) return fail();
    } else {
      if (!Statement(deleteExact_).Text(1, prefix).Run()) return fail();
      // Everything below: the paths between "p/" and "p0" ("0" follows "/").
      if (!Statement(deleteRange_).Text(1, prefix + "/").Text(2, prefix + "0").Run()) return fail();
    }
    if (value) {
      // A value written below a stored leaf replaces that leaf.
      std::string ancestor;
      // Writing "a/b/c" removes any leaf stored at "", "a" or "a/b". A leftover row at "" would
      // otherwise hide the whole tree on the next load.
      if (!path.isRoot() && !Statement(deleteExact_).Text(1, "").Run()) return fail();
      for (std::size_t i = 0; i + 1 < path.size(); ++i) {
        if (i) ancestor += '/';
        ancestor += path.segments()[i];
        if (!Statement(deleteExact_).Text(1, ancestor).Run()) return fail();
      }
    }
    bool ok = true;
    Leaves(value, prefix, [&](const std::string& p, const Node& leaf) {
      // The walk cannot be stopped early, so after a failed insert the remaining leaves are
      // skipped.
      if (!ok) return;
      Statement s(insert_);
      s.Text(1, p);
      switch (leaf.type) {
        case Node::Type::Bool:
          s.Int(2, kBool).Int(3, leaf.boolean ? 1 : 0);
          break;
        case Node::Type::Int64:
          s.Int(2, kInt).Int(3, leaf.integer);
          break;
        case Node::Type::Double:
          s.Int(2, kDouble);
          sqlite3_bind_double(s.get(), 3, leaf.number);
          break;
        default:
          s.Int(2, kText).Text(3, leaf.text);
          break;
      }
      ok = s.Run();
    });
    if (!ok) return fail();
  }
  // Stored in the same transaction as the rows, so after a crash the version still matches the
  // tree.
  if (!Statement(setMeta_).Text(1, "version").Text(2, std::to_string(version)).Run()) return fail();
  if (!Exec("COMMIT", error)) return fail();
  return true;
}

// A plain INSERT, so a token hash already present is refused instead of being given to another
// user.
bool Storage::AddUser(const std::string& tokenHash, const std::string& uid, std::string* error) {
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db_, "INSERT INTO users(token_hash, uid) VALUES(?1, ?2)", -1, &st, nullptr);
  // The temporary Statement is destroyed at the end of this line, so its reset happens before the
  // statement is finalized below.
  bool ok = st && Statement(st).Text(1, tokenHash).Text(2, uid).Run();
  if (!ok && error) *error = LastError();
  sqlite3_finalize(st);
  return ok;
}

std::vector<std::pair<std::string, std::string>> Storage::Users() {
  std::vector<std::pair<std::string, std::string>> out;
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db_, "SELECT token_hash, uid FROM users", -1, &st, nullptr) != SQLITE_OK) return out;
  while (sqlite3_step(st) == SQLITE_ROW) out.emplace_back(ColumnText(st, 0), ColumnText(st, 1));
  sqlite3_finalize(st);
  return out;
}

// Adding the same session and seq again replaces the earlier write.
bool Storage::AddOnDisconnect(const Pending& p, std::string* error) {
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO ondisconnect(session, seq, uid, path, value) VALUES(?1,?2,?3,?4,?5)",
                     -1, &st, nullptr);
  bool ok = st && Statement(st).Text(1, p.session).Int(2, p.seq).Text(3, p.uid).Text(4, p.path).Text(5, p.json).Run();
  if (!ok && error) *error = LastError();
  sqlite3_finalize(st);
  return ok;
}

// True means the delete ran, even if no row matched.
bool Storage::RemoveOnDisconnect(const std::string& session, int64_t seq) {
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db_, "DELETE FROM ondisconnect WHERE session = ?1 AND seq = ?2", -1, &st, nullptr);
  bool ok = st && Statement(st).Text(1, session).Int(2, seq).Run();
  sqlite3_finalize(st);
  return ok;
}

bool Storage::RemoveSession(const std::string& session) {
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db_, "DELETE FROM ondisconnect WHERE session = ?1", -1, &st, nullptr);
  bool ok = st && Statement(st).Text(1, session).Run();
  sqlite3_finalize(st);
  return ok;
}

// Writes come grouped by session and in ascending seq within each. An empty list can also mean
// that the query could not be prepared.
std::vector<Storage::Pending> Storage::OnDisconnectWrites() {
  std::vector<Pending> out;
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db_, "SELECT session, seq, uid, path, value FROM ondisconnect ORDER BY session, seq", -1, &st,
                         nullptr) != SQLITE_OK)
    return out;
  while (sqlite3_step(st) == SQLITE_ROW)
    out.push_back({std::string(ColumnText(st, 0)), sqlite3_column_int64(st, 1), std::string(ColumnText(st, 2)),
                   std::string(ColumnText(st, 3)), std::string(ColumnText(st, 4))});
  sqlite3_finalize(st);
  return out;
}

// A missing key, a failed read and a stored empty value all give "", so callers cannot tell them
// apart.
std::string Storage::Setting(const std::string& key) {
  sqlite3_stmt* st = nullptr;
  std::string out;
  if (sqlite3_prepare_v2(db_, "SELECT value FROM meta WHERE key = ?1", -1, &st, nullptr) != SQLITE_OK) return out;
  sqlite3_bind_text(st, 1, key.data(), int(key.size()), SQLITE_TRANSIENT);
  if (sqlite3_step(st) == SQLITE_ROW) out = ColumnText(st, 0);
  sqlite3_finalize(st);
  return out;
}

bool Storage::SetSetting(const std::string& key, const std::string& value) {
  return Statement(setMeta_).Text(1, key).Text(2, value).Run();
}

}  // namespace cloud::server
