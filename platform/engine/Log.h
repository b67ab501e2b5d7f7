#pragma once
// Engine log: levels, one global switch (off by default) and a capture for tests.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info = 0, Warning = 1, Error = 2 };

/// One captured log line.
struct LogEntry {
  LogLevel level;
  std::string text;
};

/// The process-wide log. Every level goes through the one switch.
class Log {
 public:
  /// Writes at info level (the "debug log").
  static void Info(std::string_view text);
  static void Warning(std::string_view text);
  static void Error(std::string_view text);
  static void Write(LogLevel level, std::string_view text);

  /// The global switch; false by default, so a shipped game logs nothing.
  static bool enabled();
  static void SetEnabled(bool on);
  /// Lines below this level are dropped even when the log is on.
  static void SetMinimumLevel(LogLevel level);
  static LogLevel minimumLevel();
  /// Parses "info", "warning" or "error"; false when the text is none of them.
  static bool ParseLevel(std::string_view text, LogLevel& out);

  /// Starts keeping every line that passes the switch (tests read them back).
  static void StartCapture();
  static void StopCapture();
  static std::vector<LogEntry> Captured();
  static void ClearCaptured();
  /// True when a captured line at `level` or above contains `needle`.
  static bool CapturedContains(std::string_view needle, LogLevel level = LogLevel::Info);
  /// Whether lines also go to stderr (on unless LONGSHOT_QUIET is set).
  static void SetEcho(bool echo);
};

}  // namespace engine
