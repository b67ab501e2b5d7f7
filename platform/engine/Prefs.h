#pragma once
// Stored settings: int, float and string values by key, kept in the data directory.
// A change is written at the end of the frame, atomically; nothing else needs to save them.
#include <string>
#include <string_view>

namespace engine {

class Prefs {
 public:
  static int GetInt(std::string_view key, int defaultValue = 0);
  static float GetFloat(std::string_view key, float defaultValue = 0.f);
  static std::string GetString(std::string_view key, std::string_view defaultValue = "");
  static void SetInt(std::string_view key, int value);
  /// A value that is not finite is refused (logged once): the key keeps what it had.
  static void SetFloat(std::string_view key, float value);
  /// Text that is not UTF-8 is refused (logged once), like a key that is not.
  static void SetString(std::string_view key, std::string_view value);
  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();
  /// Writes now if anything changed (the frame loop calls this at the end of every frame); never
  /// throws: a failure is logged and returns false.
  static bool Save();
  /// Saves and makes sure the file has reached the disk (going to the background, quitting).
  static bool Flush();
  /// Forgets what is in memory so the next read loads the file of the current data directory.
  static void Reload();
  /// The file the values live in.
  static std::string FilePath();
  static bool dirty();
};

}  // namespace engine
