#pragma once
// The translated texts of placed elements: a data asset of languages and terms, loaded as a resource
// from JSON:
//   {"languages": ["English", "Chinese", "Arabic"],
//    "terms": {"Text_Win": ["You Win", "...", "..."], ...}}
// Each term lists its text per language, in the order of "languages".
#include <map>
#include <string>
#include <vector>

#include "platform/engine/Object.h"

namespace localization {

class LanguageSource : public engine::Object {
 public:
  /// Reads the JSON text; false (with `error` set) when it is malformed.
  bool Parse(const std::string& text, std::string& error);

  const std::vector<std::string>& languages() const { return languages_; }
  /// Index of a language by name, -1 when absent.
  int LanguageIndex(const std::string& name) const;
  bool HasTerm(const std::string& term) const { return terms_.count(term) != 0; }
  /// The term's text in `language`; the first language's when that one is missing or empty.
  /// False when the term does not exist.
  bool TryGetTranslation(const std::string& term, const std::string& language, std::string& out) const;

 private:
  std::vector<std::string> languages_;
  std::map<std::string, std::vector<std::string>> terms_;
};

}  // namespace localization
