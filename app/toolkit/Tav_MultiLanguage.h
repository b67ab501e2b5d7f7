#pragma once
// A text with one entry per device language; shared language state for all toolkit texts.
#include <functional>
#include <string>
#include <vector>

namespace engine::ui {
class Text;
}

/// One language's entry: the device language's name ("English", "ChineseSimplified", ...).
struct Tav_Language {
  std::string systemLanguage = "English";
  std::string languageText;
  int fontSize = 60;
};

class Tav_MultiLanguage {
 public:
  std::vector<Tav_Language> languages;

  /// Listeners of a language change (texts listen while enabled), by key.
  static void AddLanguageListener(const void* key, std::function<void(const std::string&)> fn);
  static void RemoveLanguageListener(const void* key);

  /// The language in use: the device's while automatic, else the one chosen by hand.
  static std::string CurrentLanguage();
  const Tav_Language* GetLanguage() const { return GetLanguage(CurrentLanguage()); }
  /// The entry of `language` (Chinese and ChineseSimplified count as one), else the first; none when empty.
  const Tav_Language* GetLanguage(const std::string& language) const;
  std::string ToString() const;

  static void AutoLanguage(bool isAuto);
  static void SetSystemLanguage(const std::string& language);
  static bool autoLanguage();
  static const std::string& showValue();
  static bool SameLanguages(const std::string& a, const std::string& b);
  static bool isChineseLanguage();
  /// Back to automatic with nothing chosen (tests, engine reset).
  static void Reset();
};

class Tav_MultiLanguageTools {
 public:
  static void SetLanguage(engine::ui::Text* text, const Tav_Language* language);
};
