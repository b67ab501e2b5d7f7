#pragma once
// One whole-table read: the rows of a query, with each column taken by its name and checked for
// the storage class the caller expects. A missing column or another class throws.
#include <map>
#include <string>
#include <string_view>

struct sqlite3_stmt;
class DbConnection;

class DbQuery {
 public:
  /// Prepares `sql`; throws std::runtime_error when it does not prepare (a missing table).
  DbQuery(const DbConnection& connection, const std::string& sql);
  ~DbQuery();
  DbQuery(const DbQuery&) = delete;
  DbQuery& operator=(const DbQuery&) = delete;

  /// Moves to the next row; false when the rows are exhausted.
  bool Step();
  /// The current row's integer column as a 32-bit int.
  int GetInt(std::string_view column) const;
  /// The current row's real column.
  double GetReal(std::string_view column) const;
  std::string GetText(std::string_view column) const;

 private:
  int Column(std::string_view column, int storageClass, const char* className) const;

  sqlite3_stmt* statement_ = nullptr;
  std::string sql_;
  std::map<std::string, int, std::less<>> columns_;
};
