/*
 * Builds and compares database paths as lists of checked segments. Parse works through Child,
 * which shares its key and depth checks with ChildKey. A refusal is stored in the path instead of
 * thrown, and later Child and ChildKey calls hand it on unchanged, so a chain of steps can be
 * checked once at its end.
 */
#include "platform/cloud/Path.h"

namespace cloud {
namespace {
const char* KeyProblem(std::string_view key) {
  if (key.empty()) return "empty segment";
  // Unsigned matters: as signed chars, the bytes of non-ASCII UTF-8 text would be negative and
  // fail the control-character test.
  for (unsigned char c : key) {
    switch (c) {
      case '/':
        return "contains \"/\"";
      case '.':
        return "contains \".\"";
      case '#':
        return "contains \"#\"";
      case '$':
        return "contains \"$\"";
      case '[':
        return "contains \"[\"";
      case ']':
        return "contains \"]\"";
      default:
        if (c < 0x20 || c == 0x7f) return "contains a control character";
    }
  }
  return nullptr;
}

std::string Refusal(std::string_view text, std::string_view segment, const char* problem) {
  return "Invalid database path \"" + std::string(text) + "\": segment \"" + std::string(segment) + "\" " + problem;
}

std::string TooDeep(std::string_view text) {
  return "Invalid database path \"" + std::string(text) + "\": deeper than " + std::to_string(kMaxDepth) + " levels";
}
}  // namespace

bool IsValidKey(std::string_view key) { return KeyProblem(key) == nullptr; }

// Child refuses "" as an empty segment, so the root has to be handled here.
Path Path::Parse(std::string_view text) { return text.empty() ? Path() : Path().Child(text); }

Path Path::InfoConnected() {
  Path p;
  // Set directly, since Child would refuse the dot.
  p.segments_ = {".info", "connected"};
  return p;
}

Path Path::Parent() const {
  Path p = *this;
  if (!p.segments_.empty()) p.segments_.pop_back();
  return p;
}

Path Path::Child(std::string_view relative) const {
  Path p = *this;
  if (!p.valid()) return p;
  std::size_t start = 0;
  while (true) {
    std::size_t slash = relative.find('/', start);
    std::string_view seg = relative.substr(start, slash == std::string_view::npos ? relative.npos : slash - start);
    if (const char* problem = KeyProblem(seg)) {
      // Segments added before the bad one stay: "a/b#" leaves "a" plus an error, so check valid()
      // before using them.
      p.error_ = Refusal(relative, seg, problem);
      return p;
    }
    if (p.segments_.size() == kMaxDepth) {
      p.error_ = TooDeep(relative);
      return p;
    }
    p.segments_.emplace_back(seg);
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return p;
}

Path Path::ChildKey(std::string_view key) const {
  Path p = *this;
  if (!p.valid()) return p;
  if (const char* problem = KeyProblem(key)) {
    p.error_ = Refusal(key, key, problem);
    return p;
  }
  if (p.segments_.size() == kMaxDepth) {
    p.error_ = TooDeep(key);
    return p;
  }
  p.segments_.emplace_back(key);
  return p;
}

// Compares whole segments, so "a/b" does not contain "a/bc". The root contains every path.
bool Path::Contains(const Path& other) const {
  if (other.segments_.size() < segments_.size()) return false;
  for (std::size_t i = 0; i < segments_.size(); ++i)
    if (segments_[i] != other.segments_[i]) return false;
  return true;
}

std::string Path::ToString() const {
  std::string s;
  for (std::size_t i = 0; i < segments_.size(); ++i) {
    if (i) s += '/';
    s += segments_[i];
  }
  return s;
}

}  // namespace cloud
