// Builds the shipped configuration database from its SQL sources:
//   keldra_dbbuild <output.db> <file.sql>...
// The files run in the order given, inside one transaction, into "<output>.tmp", which replaces
// the output only when every statement succeeded, so a failed build never leaves a half-made
// database behind for the game or the tests to pick up.

#include <sqlite3.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

struct DbCloser {
  // sqlite3_close refuses while statements are still open, so each Stmt must be gone before its
  // Db. RunFile sees to that by finalizing at the end of every pass.
  void operator()(sqlite3* db) const { sqlite3_close(db); }
};
struct StmtFinalizer {
  void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
};
using Db = std::unique_ptr<sqlite3, DbCloser>;
using Stmt = std::unique_ptr<sqlite3_stmt, StmtFinalizer>;

// An unreadable file gives nullopt and an empty one an empty string, so an empty SQL file is not
// an error.
std::optional<std::string> ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Skips blanks and SQL comments, so errors point at the statement's own first line.
std::size_t SkipBlanks(const std::string& text, std::size_t at) {
  while (at < text.size()) {
    if (std::isspace(static_cast<unsigned char>(text[at]))) {
      ++at;
    } else if (text.compare(at, 2, "--") == 0) {
      // Stops on the newline itself, which the next pass skips as a blank. A comment with no end
      // counts as reaching the end of the text.
      at = text.find('\n', at);
      if (at == std::string::npos) return text.size();
    } else if (text.compare(at, 2, "/*") == 0) {
      at = text.find("*/", at + 2);
      if (at == std::string::npos) return text.size();
      at += 2;
    } else {
      break;
    }
  }
  return at;
}

int LineAt(const std::string& text, std::size_t offset) {
  int line = 1;
  for (std::size_t i = 0; i < offset && i < text.size(); ++i)
    if (text[i] == '\n') ++line;
  return line;
}

bool Exec(sqlite3* db, const char* sql) {
  char* message = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
  std::fprintf(stderr, "keldra_dbbuild: error: %s: %s\n", sql, message ? message : "unknown error");
  // SQLite allocates the message, so it has to be freed with SQLite's own function.
  sqlite3_free(message);
  return false;
}

// Runs every statement of one file; on a failure prints "<file>:<line>: error: <message>".
bool RunFile(sqlite3* db, const std::filesystem::path& path) {
  const auto text = ReadFile(path);
  if (!text) {
    std::fprintf(stderr, "%s: error: cannot read the file\n", path.string().c_str());
    return false;
  }
  // rest and tail point into the buffer of text, so text must stay unchanged while the loop runs.
  // Their distance from begin is the offset that LineAt needs.
  const char* begin = text->c_str();
  const char* rest = begin;
  while (*rest != '\0') {
    const char* tail = nullptr;
    sqlite3_stmt* raw = nullptr;
    // Compiles just the first statement and sets tail to the text after it, which becomes the next
    // rest.
    const int prepared = sqlite3_prepare_v2(db, rest, -1, &raw, &tail);
    Stmt stmt(raw);
    auto fail = [&](std::size_t offset) {
      std::fprintf(stderr, "%s:%d: error: %s\n", path.string().c_str(), LineAt(*text, offset),
                   sqlite3_errmsg(db));
      return false;
    };
    std::size_t at = static_cast<std::size_t>(rest - begin);
    if (prepared != SQLITE_OK) {
#if SQLITE_VERSION_NUMBER >= 3038000
      const int inside = sqlite3_error_offset(db);
      // SQLite counts the offset from rest, so it is added to the statement's own position. It is
      // negative when the error belongs to no particular token.
      if (inside >= 0) at += static_cast<std::size_t>(inside);
#endif
      return fail(at);
    }
    // The statement is null when only blanks or comments were left, and then there is nothing to
    // run.
    if (stmt) {
      at = SkipBlanks(*text, at);
      int stepped;
      // Rows are thrown away, but stepping to the end is what carries the statement through.
      while ((stepped = sqlite3_step(stmt.get())) == SQLITE_ROW) {
      }
      if (stepped != SQLITE_DONE) return fail(at);
    }
    // Without progress the loop would compile the same text forever.
    if (tail == nullptr || tail == rest) break;
    rest = tail;
  }
  return true;
}

bool Build(const std::filesystem::path& temp, const std::vector<std::filesystem::path>& sources) {
  sqlite3* raw = nullptr;
  const int opened =
      sqlite3_open_v2(temp.string().c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  // Wrapped before the result is checked: a failed open usually still gives a handle, which
  // supplies the message and has to be closed. It is null only when memory ran out.
  Db db(raw);
  if (opened != SQLITE_OK) {
    std::fprintf(stderr, "keldra_dbbuild: error: cannot create %s: %s\n", temp.string().c_str(),
                 db ? sqlite3_errmsg(db.get()) : "out of memory");
    return false;
  }
  // The sources must not hold a BEGIN of their own, as SQLite refuses one inside a transaction. An
  // early return closes the database without a commit, which discards the changes.
  if (!Exec(db.get(), "BEGIN")) return false;
  for (const auto& source : sources)
    if (!RunFile(db.get(), source)) return false;
  return Exec(db.get(), "COMMIT");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: keldra_dbbuild <output.db> <file.sql>...\n");
    return 2;
  }
  const std::filesystem::path output = argv[1];
  const std::vector<std::filesystem::path> sources(argv + 2, argv + argc);
  std::filesystem::path temp = output;
  // Appends to the name, so game.db becomes game.db.tmp in the same directory and the final rename
  // stays within one file system.
  temp += ".tmp";

  std::error_code ec;
  if (output.has_parent_path()) std::filesystem::create_directories(output.parent_path(), ec);
  // An old temporary file would be opened and added to, and SQLite could roll an old journal back
  // into the new database. Missing files are no error here.
  std::filesystem::remove(temp, ec);
  std::filesystem::remove(std::filesystem::path(temp.string() + "-journal"), ec);

  if (!Build(temp, sources)) {
    std::filesystem::remove(temp, ec);
    std::filesystem::remove(std::filesystem::path(temp.string() + "-journal"), ec);
    std::fprintf(stderr, "keldra_dbbuild: %s was not built\n", output.string().c_str());
    return 1;
  }
  // Build has closed the database by now, so the file is complete before it replaces an existing
  // output.
  std::filesystem::rename(temp, output, ec);
  if (ec) {
    std::fprintf(stderr, "keldra_dbbuild: error: cannot move %s to %s: %s\n", temp.string().c_str(),
                 output.string().c_str(), ec.message().c_str());
    std::filesystem::remove(temp, ec);
    return 1;
  }
  return 0;
}
