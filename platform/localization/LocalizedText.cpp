/*
 * Writes the translation of a term into the text element on the same object, and sits in the
 * manager's listening list while enabled so that language changes reach it.
 */
#include "platform/localization/LocalizedText.h"

#include <algorithm>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Reflection.h"
#include "platform/localization/LocalizationManager.h"
#include "platform/localization/TextTargets.h"

namespace localization {

std::vector<LocalizedText*>& ListeningTexts();

LocalizedText::~LocalizedText() { OnDisable(); }

void LocalizedText::SetTerm(std::string newTerm) {
  term = std::move(newTerm);
  // A new term may be missing as well, so it gets a warning of its own.
  warned_ = false;
  if (isActiveAndEnabled()) OnLocalize();
}

void LocalizedText::OnLocalize() {
  if (term.empty()) return;
  std::string text;
  if (!LocalizationManager::TryGetTranslation(term, text)) {
    // The element keeps the text it was authored with.
    if (!warned_) engine::Log::Warning("no localised term '" + term + "' for '" + gameObject()->name() + "'");
    warned_ = true;
    return;
  }
  if (auto write = TextTargets::Find(gameObject())) write(text);
}

void LocalizedText::OnEnable() {
  // The flag keeps the text from entering the list twice.
  if (!listening_) ListeningTexts().push_back(this);
  listening_ = true;
  OnLocalize();
}

// Also called on destruction and by the destructor, so no pointer to a dead text stays in the
// list; the flag makes repeated calls do nothing.
void LocalizedText::OnDisable() {
  if (!listening_) return;
  auto& v = ListeningTexts();
  v.erase(std::remove(v.begin(), v.end(), this), v.end());
  listening_ = false;
}

void LocalizedText::OnDestroy() { OnDisable(); }

ENGINE_REGISTER_COMPONENT_AS(LocalizedText, "LocalizedText", [](auto& t) {
  t.template Base<engine::Component>().Field("term", &LocalizedText::term).Method("OnLocalize", &LocalizedText::OnLocalize);
});

}  // namespace localization
