/*
 * Keeps one language state for the whole program and picks the matching entry from each
 * multi-language value. A change is stored first and then raised to the listeners, which can read
 * the new state through CurrentLanguage. While automatic mode is on, the device language is asked
 * for at each call rather than stored.
 */
#include "app/toolkit/Tav_MultiLanguage.h"

#include <map>

#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/HookGuard.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/ui/Text.h"

namespace {
struct State {
  bool autoLanguage = true;
  std::string showValue;
  // Keyed by address, so adding a listener again under the same key replaces the earlier one.
  std::map<const void*, std::function<void(const std::string&)>> listeners;
};
State& S() {
  // Built on first use, so it does not depend on the order in which static objects are set up.
  static State s;
  return s;
}
[[maybe_unused]] const bool kReset = engine::Engine::AddResetHook([] { Tav_MultiLanguage::Reset(); });

void Raise(const std::string& language) {
  // Goes through a copy, so a listener may add or remove listeners during the call. One removed
  // that way is still called in this round.
  auto listeners = S().listeners;
  for (auto& [key, fn] : listeners) engine::GuardCall("language change", [&, &listener = fn] { listener(language); });
}
}  // namespace

void Tav_MultiLanguage::AddLanguageListener(const void* key, std::function<void(const std::string&)> fn) {
  S().listeners[key] = std::move(fn);
}
void Tav_MultiLanguage::RemoveLanguageListener(const void* key) { S().listeners.erase(key); }

std::string Tav_MultiLanguage::CurrentLanguage() {
  return S().autoLanguage ? engine::Application::systemLanguage() : S().showValue;
}

bool Tav_MultiLanguage::SameLanguages(const std::string& a, const std::string& b) {
  // Both names count as the same language in either direction, so an entry under one also serves
  // the other.
  auto chinese = [](const std::string& s) { return s == "Chinese" || s == "ChineseSimplified"; };
  return a == b || (chinese(a) && chinese(b));
}

const Tav_Language* Tav_MultiLanguage::GetLanguage(const std::string& language) const {
  if (languages.empty()) return nullptr;
  for (const Tav_Language& l : languages)
    if (SameLanguages(l.systemLanguage, language)) return &l;
  return &languages.front();
}

std::string Tav_MultiLanguage::ToString() const {
  const Tav_Language* l = GetLanguage();
  // A value without entries gives an empty string.
  return l ? l->languageText : "";
}

void Tav_MultiLanguage::AutoLanguage(bool isAuto) {
  S().autoLanguage = isAuto;
  // Texts re-apply themselves. With none listening the hand-chosen language is applied again,
  // which keeps automatic mode off, as the toolkit always did.
  if (!S().listeners.empty())
    Raise(engine::Application::systemLanguage());
  else
    SetSystemLanguage(S().showValue);
}

void Tav_MultiLanguage::SetSystemLanguage(const std::string& language) {
  // Both fields are set before Raise, because a listener may ignore its argument and ask
  // CurrentLanguage instead.
  S().autoLanguage = false;
  S().showValue = language;
  Raise(language);
}

bool Tav_MultiLanguage::autoLanguage() { return S().autoLanguage; }
const std::string& Tav_MultiLanguage::showValue() { return S().showValue; }
bool Tav_MultiLanguage::isChineseLanguage() {
  // Tests the device language, even when another one was chosen by hand.
  return SameLanguages(engine::Application::systemLanguage(), "Chinese");
}
// Replacing the whole state drops the registered listeners as well.
void Tav_MultiLanguage::Reset() { S() = State(); }

void Tav_MultiLanguageTools::SetLanguage(engine::ui::Text* text, const Tav_Language* language) {
  if (!text || !language) return;
  text->SetText(language->languageText);
  // A size of zero or less keeps the text's present font size.
  if (language->fontSize > 0) text->SetFontSize(language->fontSize);
}

// Templates write a text in several languages as {"languages": [{"systemLanguage", "languageText", "fontSize"}]}.
ENGINE_REGISTER_RECORD(Tav_Language, [](auto& r) {
  r.Field("systemLanguage", &Tav_Language::systemLanguage)
      .Field("languageText", &Tav_Language::languageText)
      .Field("fontSize", &Tav_Language::fontSize);
});
ENGINE_REGISTER_RECORD(Tav_MultiLanguage, [](auto& r) { r.Field("languages", &Tav_MultiLanguage::languages); });
