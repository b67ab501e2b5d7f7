/*
 * Turns a JSON document into a list of languages and a table of terms, and answers lookups by
 * matching a language's index to the same column of a term's row. A loader registered during
 * static initialisation lets the resource system build these assets from .json files.
 */
#include "platform/localization/LanguageSource.h"

#include <memory>

#include <nlohmann/json.hpp>

#include "platform/engine/Files.h"
#include "platform/engine/Json.h"
#include "platform/engine/Resources.h"

namespace localization {

bool LanguageSource::Parse(const std::string& text, std::string& error) {
  nlohmann::json j = engine::ParseJson(text, engine::kMaxJsonDepth, true);
  if (j.is_discarded() || !j.is_object()) {
    error = "not a JSON object";
    return false;
  }
  if (!j.contains("languages") || !j["languages"].is_array()) {
    error = "no \"languages\" list";
    return false;
  }
  // The texts move out of the parsed document, which goes when this returns.
  std::vector<std::string> languages;
  for (auto& l : j["languages"]) {
    if (!l.is_string()) {
      error = "a language name is not text";
      return false;
    }
    languages.push_back(std::move(l.get_ref<std::string&>()));
  }
  std::map<std::string, std::vector<std::string>> terms;
  if (j.contains("terms")) {
    if (!j["terms"].is_object()) {
      error = "\"terms\" is not an object";
      return false;
    }
    // The document's terms come in key order: each goes at the end of the map.
    for (auto& [key, texts] : j["terms"].items()) {
      if (!texts.is_array()) {
        error = "term '" + key + "' is not a list";
        return false;
      }
      auto& row = terms.emplace_hint(terms.end(), key, std::vector<std::string>())->second;
      row.reserve(texts.size());
      // An entry that is not text becomes an empty string rather than being skipped, so later
      // columns still line up with their languages.
      for (auto& t : texts) row.push_back(t.is_string() ? std::move(t.get_ref<std::string&>()) : std::string());
    }
  }
  // The members change only once the whole document has passed, so a failed parse leaves the
  // earlier texts in place.
  languages_ = std::move(languages);
  terms_ = std::move(terms);
  return true;
}

// The match is exact, case included, and the first of two equal names wins.
int LanguageSource::LanguageIndex(const std::string& name) const {
  for (std::size_t i = 0; i < languages_.size(); ++i)
    if (languages_[i] == name) return int(i);
  return -1;
}

// With languages English and Chinese and the row "You Win", "", asking for Chinese gives "You
// Win", and so does an unknown language or a row that is too short. A term with an empty row still
// returns true, with an empty text.
bool LanguageSource::TryGetTranslation(const std::string& term, const std::string& language,
                                       std::string& out) const {
  auto it = terms_.find(term);
  if (it == terms_.end()) return false;
  const auto& row = it->second;
  int i = LanguageIndex(language);
  if (i >= 0 && std::size_t(i) < row.size() && !row[i].empty()) out = row[i];
  else out = row.empty() ? std::string() : row.front();
  return true;
}

namespace {
const bool g_loader [[maybe_unused]] = [] {
  engine::Resources::RegisterLoader(
      typeid(LanguageSource), {".json"}, [](const std::string& file, const std::string&, std::string& error) {
        engine::Resources::Loaded out;
        auto text = engine::files::ReadFile(file);
        if (!text) {
          error = "cannot read the file";
          return out;
        }
        auto source = std::make_unique<LanguageSource>();
        if (!source->Parse(*text, error)) return out;
        // The raw pointer is taken first, because the move on the next step empties `source`.
        out.object = source.get();
        out.owned = std::move(source);
        return out;
      });
  return true;
}();
}  // namespace

}  // namespace localization
