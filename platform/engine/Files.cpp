/*
 * Reads, writes and lists files through POSIX calls, handling each file whole. An atomic write
 * fills a temporary file beside the target and renames it into place; the temporary name carries
 * the process id, which RemoveStaleTemporaries later parses to tell leftovers of ended processes
 * from files still in use. Failures come back as false, nullopt or an empty list, and some
 * functions also explain them in an error string taken from errno.
 */
#include "platform/engine/Files.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>

namespace engine::files {
namespace {
// write may take only part of the bytes, so the loop goes on from where it stopped. On failure
// errno is left for the caller's message.
bool WriteAll(int fd, std::string_view bytes) {
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= std::size_t(n);
  }
  return true;
}
// "a/b.txt" gives "a", "/b.txt" gives "/" and a bare "b.txt" gives ".".
std::string ParentOf(const std::string& path) {
  auto slash = path.find_last_of('/');
  return slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
}

// The folder entry of `path` (a new name, or a rename into it) reaches the disk.
void SyncFolder(const std::string& path) {
  // Best effort: a folder that cannot be opened or flushed is not reported to the caller.
  int dir = ::open(ParentOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
}

// Temporary files are named "<target>.tmp.<process id>.<count>".
constexpr std::string_view kTemporaryMark = ".tmp.";

// The id of the process that made the temporary file `name`; 0 when the name is not ours.
pid_t TemporaryOwner(std::string_view name) {
  // The last mark counts, since the target's own name may contain one too.
  auto at = name.rfind(kTemporaryMark);
  if (at == std::string_view::npos || at == 0) return 0;
  std::string_view rest = name.substr(at + kTemporaryMark.size());
  auto dot = rest.find('.');
  // For "save.dat.tmp.4321.7" the rest is "4321.7" and dot is 4. At most nine digits are accepted,
  // so the id cannot overflow a 32-bit pid_t.
  if (dot == std::string_view::npos || dot == 0 || dot + 1 == rest.size() || dot > 9) return 0;
  pid_t pid = 0;
  for (std::size_t i = 0; i < rest.size(); ++i) {
    if (i == dot) continue;
    // This also refuses a second dot; the digits after the first one are checked but not added to
    // the id.
    if (rest[i] < '0' || rest[i] > '9') return 0;
    if (i < dot) pid = pid * 10 + (rest[i] - '0');
  }
  return pid;
}
}  // namespace

int RemoveStaleTemporaries(const std::string& folder) {
  int removed = 0;
  std::error_code ec;
  std::filesystem::recursive_directory_iterator it(folder, std::filesystem::directory_options::skip_permission_denied, ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    pid_t owner = TemporaryOwner(it->path().filename().native());
    // Another thread of this process may be in the middle of an atomic write, so its own files
    // stay.
    if (owner <= 0 || owner == ::getpid()) continue;
    // A process that still runs may be about to rename its file.
    if (::kill(owner, 0) == 0 || errno != ESRCH) continue;
    // Reached only when kill failed with ESRCH, meaning no such process; a permission error means
    // the process exists, and its file is kept.
    if (::unlink(it->path().c_str()) == 0) ++removed;
  }
  return removed;
}

bool WriteFileAtomic(const std::string& path, std::string_view bytes, std::string* error, bool durable, unsigned mode) {
  static std::atomic<unsigned> counter{0};
  // The process id keeps processes apart and the counter keeps calls and threads apart. The file
  // shares the target's folder because rename cannot cross file systems.
  std::string tmp = path + std::string(kTemporaryMark) + std::to_string(::getpid()) + "." + std::to_string(counter++);
  // Reads errno, so it must still hold the failed call's value when this runs.
  auto fail = [&](const char* what) {
    if (error) *error = std::string(what) + " " + path + ": " + std::strerror(errno);
    return false;
  };
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
  if (fd < 0) return fail("cannot create temporary file for");
  ::fchmod(fd, mode);  // also when a stale temporary file of that name was there
  // The data is flushed before the rename; otherwise a power loss could leave the new name on an
  // incomplete file.
  if (!WriteAll(fd, bytes) || (durable && ::fdatasync(fd) != 0)) {
    // close and unlink may overwrite errno, so the cause is kept for the message.
    int saved = errno;
    ::close(fd);
    ::unlink(tmp.c_str());
    errno = saved;
    return fail("cannot write");
  }
  // close can report a write error that was delayed until now, so the target is not replaced yet.
  if (::close(fd) != 0) {
    ::unlink(tmp.c_str());
    return fail("cannot close");
  }
  if (::rename(tmp.c_str(), path.c_str()) != 0) {
    int saved = errno;
    ::unlink(tmp.c_str());
    errno = saved;
    return fail("cannot replace");
  }
  if (durable) SyncFolder(path);
  return true;
}

bool SyncFile(const std::string& path, std::string* error) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  bool ok = fd >= 0 && ::fdatasync(fd) == 0;
  if (!ok && error) *error = "cannot flush " + path + ": " + std::strerror(errno);
  if (fd >= 0) ::close(fd);
  if (ok) SyncFolder(path);
  return ok;
}

// Plain descriptors rather than streams: files are read whole and written whole, and a stream's
// set-up and copying cost more than the reading itself for the small files the game keeps.
std::optional<std::string> ReadFile(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  // Files of /proc and pipes report no size: read them in growing steps.
  std::size_t size = ::fstat(fd, &st) == 0 && st.st_size > 0 ? std::size_t(st.st_size) : 0;
  // The spare byte lets the final read return 0 without growing the buffer: a 100-byte file fills
  // 100 of 101 bytes, then the next read finds the end.
  std::string out(size + 1, '\0');
  std::size_t length = 0;
  for (;;) {
    // With no size reported the buffer grows from 1 to 4098, then to 12292 bytes.
    if (length == out.size()) out.resize(out.size() * 2 + 4096);
    ssize_t n = ::read(fd, out.data() + length, out.size() - length);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      return std::nullopt;  // a folder, or a read error
    }
    if (n == 0) break;
    length += std::size_t(n);
  }
  ::close(fd);
  out.resize(length);
  return out;
}

bool WriteFile(const std::string& path, std::string_view bytes) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += std::size_t(n);
  }
  // close comes first in the condition, so the descriptor is released even after a short write.
  return ::close(fd) == 0 && done == bytes.size();
}

bool Exists(const std::string& path) {
  struct stat st{};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}
std::vector<std::string> ListFiles(const std::string& folder) {
  std::vector<std::string> names;
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return names;
  int fd = ::dirfd(dir);
  while (const dirent* e = ::readdir(dir)) {
    bool regular = e->d_type == DT_REG;
    // Some file systems leave the type unknown, and a link must be followed to its target; a
    // broken link is left out.
    if (e->d_type == DT_LNK || e->d_type == DT_UNKNOWN) {
      struct stat st{};
      regular = ::fstatat(fd, e->d_name, &st, 0) == 0 && S_ISREG(st.st_mode);
    }
    if (regular) names.emplace_back(e->d_name);
  }
  ::closedir(dir);
  return names;
}
bool DirectoryExists(const std::string& path) {
  struct stat st{};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}
bool CreateDirectories(const std::string& path) {
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  // The folder's presence decides, so one that already existed counts as success.
  return DirectoryExists(path);
}
bool CheckWritableFolder(const std::string& path, std::string* error) {
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  if (!DirectoryExists(path)) {
    if (error) *error = ec ? ec.message() : "not a folder";
    return false;
  }
  std::string probe = Join(path, ".write-check");
  if (!WriteFileAtomic(probe, "ok", error, /*durable=*/false)) return false;
  std::filesystem::remove(probe, ec);
  return true;
}

// Join("a/", "/b") gives "a/b". An empty first part returns the second unchanged, and an empty
// second part leaves "a/".
std::string Join(std::string_view a, std::string_view b) {
  if (a.empty()) return std::string(b);
  std::string r(a);
  if (r.back() != '/') r += '/';
  if (!b.empty() && b.front() == '/') b.remove_prefix(1);
  r += b;
  return r;
}

}  // namespace engine::files
