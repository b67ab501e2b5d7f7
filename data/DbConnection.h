#pragma once
// An open SQLite connection to the configuration database (read-only).
#include <string>

struct sqlite3;

class DbConnection {
 public:
  /// Opens `path` read-only and checks that it is a database; throws std::runtime_error otherwise.
  explicit DbConnection(const std::string& path);
  ~DbConnection();
  DbConnection(const DbConnection&) = delete;
  DbConnection& operator=(const DbConnection&) = delete;

  sqlite3* handle() const { return db_; }
  const std::string& path() const { return path_; }

 /// Holds one read transaction while alive, so that a run of queries takes the file's lock and
  /// checks it for changes once rather than once per query.
  class ReadTransaction {
   public:
    explicit ReadTransaction(const DbConnection& connection);
    ~ReadTransaction();
    ReadTransaction(const ReadTransaction&) = delete;
    ReadTransaction& operator=(const ReadTransaction&) = delete;

   private:
    sqlite3* db_;
    bool open_ = false;
  };

 private:
  sqlite3* db_ = nullptr;
  std::string path_;
};
