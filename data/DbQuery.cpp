/*
 * Wraps one prepared SQLite statement and maps its column names to indexes. Step moves through the
 * rows, and the getters go through Column, which checks name and storage class; they need a Step
 * that returned true.
 */
#include "data/DbQuery.h"

#include <sqlite3.h>

#include <limits>
#include <stdexcept>

#include "data/DbConnection.h"

DbQuery::DbQuery(const DbConnection& connection, const std::string& sql) : sql_(sql) {
  if (sqlite3_prepare_v2(connection.handle(), sql.c_str(), -1, &statement_, nullptr) != SQLITE_OK) {
    // Copied before finalize, which can replace the connection's error text. The destructor does
    // not run when a constructor throws, hence the finalize here.
    std::string error = sqlite3_errmsg(connection.handle());
    sqlite3_finalize(statement_);
    statement_ = nullptr;
    throw std::runtime_error(sql + " " + error);
  }
  int count = sqlite3_column_count(statement_);
  for (int i = 0; i < count; ++i) columns_.emplace(sqlite3_column_name(statement_, i), i);
}

DbQuery::~DbQuery() { sqlite3_finalize(statement_); }

bool DbQuery::Step() {
  int rc = sqlite3_step(statement_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  throw std::runtime_error(sql_ + " " + sqlite3_errmsg(sqlite3_db_handle(statement_)));
}

int DbQuery::Column(std::string_view column, int storageClass, const char* className) const {
  auto it = columns_.find(column);
  if (it == columns_.end()) throw std::runtime_error(sql_ + " no column \"" + std::string(column) + "\"");
  // Nothing is converted: a NULL, or an integer asked for as a real, throws.
  if (sqlite3_column_type(statement_, it->second) != storageClass)
    throw std::runtime_error(sql_ + " column \"" + std::string(column) + "\" is not " + className);
  return it->second;
}

int DbQuery::GetInt(std::string_view column) const {
  // Read as 64 bits so that 2147483648 is refused instead of wrapping.
  sqlite3_int64 value = sqlite3_column_int64(statement_, Column(column, SQLITE_INTEGER, "an integer"));
  if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
    throw std::runtime_error(sql_ + " column \"" + std::string(column) + "\" is out of the 32-bit range");
  return int(value);
}

double DbQuery::GetReal(std::string_view column) const {
  return sqlite3_column_double(statement_, Column(column, SQLITE_FLOAT, "a real"));
}

std::string DbQuery::GetText(std::string_view column) const {
  int index = Column(column, SQLITE_TEXT, "a text");
  // The text is fetched before its byte count, so the count belongs to the UTF-8 form.
  auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, index));
  return std::string(text ? text : "", std::size_t(sqlite3_column_bytes(statement_, index)));
}
