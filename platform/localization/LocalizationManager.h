#pragma once
// The current language of the texts placed in scenes and templates, by name ("English", "Chinese",
// "Arabic"), and the term lookups of the localised texts. Main thread only.
#include <string>

namespace localization {

class LanguageSource;

class LocalizationManager {
 public:
  /// The language localised texts show; "English" at start. Every enabled localised text re-texts
  /// itself at once; hidden ones do when they are shown.
  static void SetCurrentLanguage(const std::string& language);
  static const std::string& currentLanguage();

  /// The data asset of terms: the resource at `sourcePath()` unless one was set.
  static const LanguageSource* source();
  /// Uses `source` (owned elsewhere) instead of the resource; nullptr goes back to the resource.
  static void SetSource(const LanguageSource* source);
  /// Resource path of the terms asset ("Localization/Languages" by default).
  static const std::string& sourcePath();
  static void SetSourcePath(std::string path);

  /// The term's text in the current language; false when the term is unknown.
  static bool TryGetTranslation(const std::string& term, std::string& out);
};

}  // namespace localization
