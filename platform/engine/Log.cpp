/*
 * Filters log lines and sends what passes to a capture list, to stderr, or to both. Info, Warning
 * and Error all end in Write, which holds the one mutex for the whole call, so lines from several
 * threads are not mixed. The switches and the captured lines live in one LogState made at first
 * use.
 */
#include "platform/engine/Log.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace engine {
namespace {
struct LogState {
  std::mutex mutex;
  bool enabled = false;
  bool capture = false;
  // Read once, when the state is first used; a later change of the variable has no effect, while
  // SetEcho does.
  bool echo = std::getenv("LONGSHOT_QUIET") == nullptr;
  LogLevel minimum = LogLevel::Info;
  std::vector<LogEntry> captured;
};
LogState& State() {
  static LogState state;
  return state;
}
const char* LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "info";
}
}  // namespace

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, std::string_view text) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  // The comparison relies on the enum's order: with Warning (1) as minimum, Info (0) is dropped.
  if (!s.enabled || level < s.minimum) return;
  if (s.capture) s.captured.push_back({level, std::string(text)});
  // The length is passed along because a string_view need not end in a zero byte.
  if (s.echo) std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(text.size()), text.data());
}

bool Log::enabled() { return State().enabled; }
void Log::SetEnabled(bool on) {
  std::lock_guard lock(State().mutex);
  State().enabled = on;
}
void Log::SetMinimumLevel(LogLevel level) {
  std::lock_guard lock(State().mutex);
  State().minimum = level;
}
LogLevel Log::minimumLevel() { return State().minimum; }

// Matches exact lower-case words, with "debug" and "warn" as aliases; `out` keeps its value when
// none fits.
bool Log::ParseLevel(std::string_view text, LogLevel& out) {
  if (text == "info" || text == "debug") out = LogLevel::Info;
  else if (text == "warning" || text == "warn") out = LogLevel::Warning;
  else if (text == "error") out = LogLevel::Error;
  else return false;
  return true;
}

void Log::StartCapture() {
  std::lock_guard lock(State().mutex);
  State().capture = true;
}
// Lines already captured stay until ClearCaptured.
void Log::StopCapture() {
  std::lock_guard lock(State().mutex);
  State().capture = false;
}
std::vector<LogEntry> Log::Captured() {
  std::lock_guard lock(State().mutex);
  return State().captured;
}
void Log::ClearCaptured() {
  std::lock_guard lock(State().mutex);
  State().captured.clear();
}
bool Log::CapturedContains(std::string_view needle, LogLevel level) {
  std::lock_guard lock(State().mutex);
  for (const LogEntry& e : State().captured)
    if (e.level >= level && e.text.find(needle) != std::string::npos) return true;
  return false;
}
void Log::SetEcho(bool echo) {
  std::lock_guard lock(State().mutex);
  State().echo = echo;
}

}  // namespace engine
