/*
 * Holds the current language and the choice of terms asset in one static state, and passes
 * language changes on to the enabled texts. Lookups go through source(), which prefers an asset
 * set by code and otherwise loads the resource at the stored path. An engine reset puts the
 * defaults back.
 */
#include "platform/localization/LocalizationManager.h"

#include <algorithm>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/localization/LanguageSource.h"
#include "platform/localization/LocalizedText.h"

namespace localization {
namespace {
struct State {
  std::string language = "English";
  const LanguageSource* source = nullptr;
  std::string path = "Localization/Languages";
};
// Built on first use, so it is ready whatever order the static initialisers run in.
State& S() {
  static State s;
  return s;
}
const bool g_reset [[maybe_unused]] = engine::Engine::AddResetHook([] { S() = State(); });
}  // namespace

// The enabled texts, kept by LocalizedText.
std::vector<LocalizedText*>& ListeningTexts() {
  static std::vector<LocalizedText*> v;
  return v;
}

void LocalizationManager::SetCurrentLanguage(const std::string& language) {
  // Stored even when the source lacks it; lookups then fall back to the first language.
  S().language = language;
  if (const LanguageSource* src = source(); src && src->LanguageIndex(language) < 0)
    engine::Log::Warning("localisation has no language '" + language + "'; showing the first one");
  // A text may switch others off while re-texting; walk a copy.
  std::vector<LocalizedText*> texts = ListeningTexts();
  // Each copied pointer is looked up in the current list before use, since a text handled earlier
  // may have taken it out.
  for (LocalizedText* t : texts)
    if (std::find(ListeningTexts().begin(), ListeningTexts().end(), t) != ListeningTexts().end()) t->OnLocalize();
}

const std::string& LocalizationManager::currentLanguage() { return S().language; }

const LanguageSource* LocalizationManager::source() {
  if (S().source) return S().source;
  return engine::Resources::Load<LanguageSource>(S().path);
}
// Changing the source or the path re-texts nothing by itself; shown texts follow at the next
// language change or when they are enabled again.
void LocalizationManager::SetSource(const LanguageSource* source) { S().source = source; }
const std::string& LocalizationManager::sourcePath() { return S().path; }
void LocalizationManager::SetSourcePath(std::string path) { S().path = std::move(path); }

bool LocalizationManager::TryGetTranslation(const std::string& term, std::string& out) {
  const LanguageSource* src = source();
  return src && src->TryGetTranslation(term, S().language, out);
}

}  // namespace localization
