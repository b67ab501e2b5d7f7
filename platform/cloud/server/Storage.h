#pragma once
// The local server's data on disk: SQLite in write-ahead-log mode with one row per stored leaf
// (keyed by its path), so a write costs the rows it touches rather than the whole tree. Every
// write is one SQLite transaction, committed before the write is acknowledged.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/cloud/Node.h"
#include "platform/cloud/Path.h"

struct sqlite3;
struct sqlite3_stmt;

namespace cloud::server {

class Storage {
 public:
  /// Opens (or creates) the store file; nullptr with the reason when it cannot be used.
  static std::unique_ptr<Storage> Open(const std::string& file, std::string* error);
  ~Storage();
  Storage(const Storage&) = delete;
  Storage& operator=(const Storage&) = delete;

  /// The whole tree as stored, every node stamped with `version`.
  NodePtr Load(uint64_t version, std::string* error);
  /// The last write's number of the previous run (0 for a new store).
  uint64_t LastVersion();

  /// Stores the values now at `paths` (absolute; taken from `root`, the tree after the write) and the
  /// write's number, in one transaction.
  bool Write(const NodePtr& root, const std::vector<Path>& paths, uint64_t version, std::string* error);

  /// Signed-in users: the hash of each token and its user id.
  bool AddUser(const std::string& tokenHash, const std::string& uid, std::string* error);
  std::vector<std::pair<std::string, std::string>> Users();

  /// On-disconnect writes, kept so that those of a connection lost in a crash of the server are
  /// still made at its next start.
  struct Pending {
    std::string session;
    int64_t seq;
    std::string uid;
    std::string path;
    std::string json;
  };
  bool AddOnDisconnect(const Pending& p, std::string* error);
  bool RemoveOnDisconnect(const std::string& session, int64_t seq);
  bool RemoveSession(const std::string& session);
  std::vector<Pending> OnDisconnectWrites();

  /// A named text kept with the data (the admin token's hash, the folder's instance id...).
  std::string Setting(const std::string& key);
  bool SetSetting(const std::string& key, const std::string& value);

 private:
  Storage() = default;
  bool Exec(const char* sql, std::string* error);
  sqlite3_stmt* Prepare(const char* sql);
  std::string LastError() const;

  sqlite3* db_ = nullptr;
  std::vector<sqlite3_stmt*> statements_;
  sqlite3_stmt *deleteExact_ = nullptr, *deleteRange_ = nullptr, *deleteAll_ = nullptr, *insert_ = nullptr,
               *setMeta_ = nullptr;
};

}  // namespace cloud::server
