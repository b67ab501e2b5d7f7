/*
 * Reads whole tables out of a SQLite file and turns comma-separated text into numbers. One
 * connection is opened by the constructor, shared by both table readers and closed by the
 * destructor; when opening fails the handle becomes null, the reason is kept for error(), and both
 * readers return empty results. The two list parsers need no database: they cut the text at commas
 * and refuse the whole list if one piece is malformed.
 */
#include "tests/content/ContentDb.h"

#include <sqlite3.h>

#include <cctype>
#include <charconv>

std::string ContentDb::BuiltPath() {
  return std::string(LONGSHOT_BINARY_DIR) + "/generated/streaming/KeldraData.db";
}

ContentDb::ContentDb(const std::string& path) {
  if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    // SQLite usually hands back a handle even when opening fails, so the message is read from it
    // before it is closed; a failed allocation leaves it null.
    error_ = "cannot open " + path + ": " + (db_ ? sqlite3_errmsg(db_) : "out of memory");
    sqlite3_close(db_);
    db_ = nullptr;
  }
}

ContentDb::~ContentDb() { sqlite3_close(db_); }

std::vector<std::string> ContentDb::Columns(const std::string& table) const {
  std::vector<std::string> names;
  if (!db_) return names;
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db_, "SELECT name FROM pragma_table_info(?1);", -1, &stmt, nullptr) != SQLITE_OK)
    return names;
  sqlite3_bind_text(stmt, 1, table.c_str(), -1, SQLITE_TRANSIENT);
  while (sqlite3_step(stmt) == SQLITE_ROW)
    names.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
  sqlite3_finalize(stmt);
  return names;
}

std::vector<ContentRow> ContentDb::Rows(const std::string& table) const {
  std::vector<ContentRow> rows;
  if (!db_) return rows;
  // Table names come from the checks' own constants, never from outside.
  const std::string sql = "SELECT * FROM \"" + table + "\";";
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) return rows;
  const int count = sqlite3_column_count(stmt);
  while (sqlite3_step(stmt) == SQLITE_ROW) {
    ContentRow row;
    for (int i = 0; i < count; ++i) {
      ContentValue value;
      // Just the getter that matches the storage class runs, so SQLite converts nothing; a NULL or
      // blob cell keeps its type and leaves the other fields at their defaults.
      value.type = sqlite3_column_type(stmt, i);
      if (value.type == SQLITE_INTEGER) value.integer = sqlite3_column_int64(stmt, i);
      if (value.type == SQLITE_FLOAT) value.real = sqlite3_column_double(stmt, i);
      if (value.type == SQLITE_TEXT) value.text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
      row[sqlite3_column_name(stmt, i)] = std::move(value);
    }
    rows.push_back(std::move(row));
  }
  sqlite3_finalize(stmt);
  return rows;
}

namespace {

// Keeps empty pieces: "1,,2" gives "1", "" and "2", and a trailing comma gives a last empty piece,
// which the parsers then refuse. The pieces are views into the caller's text.
std::vector<std::string_view> SplitAtCommas(std::string_view text) {
  std::vector<std::string_view> pieces;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = text.find(',', start);
    pieces.push_back(
        text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return pieces;
}

// One leading minus is allowed, a plus or a blank is not, and "-" alone fails.
bool IsWhole(std::string_view piece) {
  if (!piece.empty() && piece.front() == '-') piece.remove_prefix(1);
  if (piece.empty()) return false;
  for (char c : piece)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

}  // namespace

std::optional<std::vector<long long>> ParseIntList(std::string_view text, bool bracketed) {
  if (bracketed) {
    if (text.size() < 2) return std::nullopt;
    text = text.substr(1, text.size() - 2);
  }
  if (text.empty()) return std::nullopt;
  std::vector<long long> numbers;
  for (std::string_view piece : SplitAtCommas(text)) {
    if (!IsWhole(piece)) return std::nullopt;
    long long value = 0;
    const auto [end, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
    // Digits alone do not guarantee a fit: a number beyond long long sets ec, and the whole list
    // is refused.
    if (ec != std::errc() || end != piece.data() + piece.size()) return std::nullopt;
    numbers.push_back(value);
  }
  return numbers;
}

std::optional<std::vector<double>> ParseDecimalList(std::string_view text) {
  if (text.empty()) return std::nullopt;
  std::vector<double> numbers;
  for (std::string_view piece : SplitAtCommas(text)) {
    const std::size_t point = piece.find('.');
    const std::string_view whole = piece.substr(0, point);
    if (!IsWhole(whole)) return std::nullopt;
    if (point != std::string_view::npos) {
      const std::string_view fraction = piece.substr(point + 1);
      // IsWhole accepts a minus, so "1.-5" needs the extra test; "1." and "1.5e3" are refused here
      // too.
      if (fraction.empty() || !IsWhole(fraction) || fraction.front() == '-') return std::nullopt;
    }
    double value = 0;
    const auto [end, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
    if (ec != std::errc() || end != piece.data() + piece.size()) return std::nullopt;
    numbers.push_back(value);
  }
  return numbers;
}
