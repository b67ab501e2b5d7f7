#pragma once
// A keyed set of multi-language texts, set up as a data resource.
#include <string>
#include <vector>

#include "app/toolkit/Tav_MultiLanguage.h"

class Tav_MultiLanguagePool {
 public:
  struct Entry {
    std::string m_key;
    Tav_MultiLanguage m_language;
  };
  std::vector<Entry> m_languageDatas;

  std::vector<std::string> keys() const;
  const Tav_MultiLanguage* GetLanguage(int index) const;
  const Tav_MultiLanguage* GetLanguage(const std::string& key) const;
  /// Index of the key, -1 when absent.
  int GetKeyID(const std::string& key) const;
  /// The key at `index`, "" outside the pool.
  std::string GetKey(int index) const;
};
