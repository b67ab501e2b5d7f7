/*
 * Picks a multi-language value, its own or one from the pool, and writes the current entry to the
 * text. It runs on waking and at each language change while enabled.
 */
#include "app/toolkit/Tav_MultiLanguageText.h"

#include "platform/engine/Reflection.h"
#include "platform/engine/ui/Text.h"

void Tav_MultiLanguageText::Apply() {
  auto* text = GetComponent<engine::ui::Text>();
  if (!text) return;
  const Tav_MultiLanguage* value = nullptr;
  if (settingType == Tav_LanguageSettingType::LanguagePool) {
    if (!m_languagePool) return;
    value = m_languagePool->GetLanguage(m_languageKey);
    // The index serves as the fallback for a key the pool does not have.
    if (!value) value = m_languagePool->GetLanguage(m_languageID);
  } else {
    value = &multiLanguage;
  }
  if (!value) return;
  Tav_MultiLanguageTools::SetLanguage(text, value->GetLanguage());
}

void Tav_MultiLanguageText::OnEnable() {
  // The callback captures this, so OnDisable has to remove it under the same key.
  Tav_MultiLanguage::AddLanguageListener(this, [this](const std::string&) { Apply(); });
}

void Tav_MultiLanguageText::OnDisable() { Tav_MultiLanguage::RemoveLanguageListener(this); }

ENGINE_REGISTER_COMPONENT(Tav_MultiLanguageText, [](auto& t) { t.template Base<engine::Component>(); });
