#include "data/DbConnection.h"

#include <sqlite3.h>

#include <stdexcept>

DbConnection::DbConnection(const std::string& path) : path_(path) {
  int rc = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READONLY, nullptr);
  std::string error;
  if (rc != SQLITE_OK) {
    error = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
  } else {
    // SQLite opens lazily; reading the schema tells a database from any other file now.
    rc = sqlite3_exec(db_, "SELECT count(*) FROM sqlite_master;", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) error = sqlite3_errmsg(db_);
  }
  if (!error.empty()) {
    sqlite3_close(db_);
    db_ = nullptr;
    throw std::runtime_error("Cannot open " + path + ": " + error);
  }
}

DbConnection::~DbConnection() { sqlite3_close(db_); }

DbConnection::ReadTransaction::ReadTransaction(const DbConnection& connection) : db_(connection.handle()) {
  // Without it each query still runs on its own, as it would have; nothing is lost but the saving.
  open_ = db_ && sqlite3_exec(db_, "BEGIN;", nullptr, nullptr, nullptr) == SQLITE_OK;
}

DbConnection::ReadTransaction::~ReadTransaction() {
  // Nothing was written: ending it only lets go of the lock, also when a query threw.
  if (open_) sqlite3_exec(db_, "COMMIT;", nullptr, nullptr, nullptr);
}
