#pragma once
// Shows the current language's entry of a multi-language value in the text beside it.
#include <memory>
#include <string>

#include "app/toolkit/Tav_MultiLanguage.h"
#include "app/toolkit/Tav_MultiLanguagePool.h"
#include "platform/engine/Component.h"

enum class Tav_LanguageSettingType { Custom = 0, LanguagePool = 1 };

class Tav_MultiLanguageText : public engine::Component {
 public:
  Tav_LanguageSettingType settingType = Tav_LanguageSettingType::Custom;
  Tav_MultiLanguage multiLanguage;
  std::shared_ptr<const Tav_MultiLanguagePool> m_languagePool;
  std::string m_languageKey;
  int m_languageID = 0;

  /// Applies the current language now (also after its settings change).
  void Apply();

  void Awake() override { Apply(); }
  void OnEnable() override;
  void OnDisable() override;
};
