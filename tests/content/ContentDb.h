#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

// One cell as the database stores it: the SQLite storage class and the value read in it.
struct ContentValue {
  int type = 0;  // SQLITE_INTEGER, SQLITE_FLOAT, SQLITE_TEXT, SQLITE_BLOB or SQLITE_NULL
  long long integer = 0;
  double real = 0.0;
  std::string text;
};

using ContentRow = std::map<std::string, ContentValue>;

// Read-only view of the built configuration database for the content checks: whole-table
// reads with columns taken by name, the way the game reads it.
class ContentDb {
 public:
  /// Where the build puts the database.
  static std::string BuiltPath();

  explicit ContentDb(const std::string& path);
  ~ContentDb();
  ContentDb(const ContentDb&) = delete;
  ContentDb& operator=(const ContentDb&) = delete;

  /// Empty when the file opened; otherwise what went wrong.
  const std::string& error() const { return error_; }
  /// Column names of a table in declaration order; empty when there is no such table.
  std::vector<std::string> Columns(const std::string& table) const;
  /// Every row of "SELECT * FROM <table>;" in result order.
  std::vector<ContentRow> Rows(const std::string& table) const;

 private:
  sqlite3* db_ = nullptr;
  std::string error_;
};

/// A list of whole numbers separated by "," without blanks. A bracketed list has one leading
/// and one trailing character that are dropped unread. None when the text does not parse or
/// holds no number.
std::optional<std::vector<long long>> ParseIntList(std::string_view text, bool bracketed);
/// The same for decimal numbers written with "." as the decimal point.
std::optional<std::vector<double>> ParseDecimalList(std::string_view text);
