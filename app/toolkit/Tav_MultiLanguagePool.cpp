/*
 * Finds texts by key or by position in a plain list, with the key lookups built on the index ones.
 */
#include "app/toolkit/Tav_MultiLanguagePool.h"

std::vector<std::string> Tav_MultiLanguagePool::keys() const {
  std::vector<std::string> out;
  for (const Entry& e : m_languageDatas) out.push_back(e.m_key);
  return out;
}

const Tav_MultiLanguage* Tav_MultiLanguagePool::GetLanguage(int index) const {
  if (index < 0 || index >= int(m_languageDatas.size())) return nullptr;
  // Points into the vector, so it is valid only until m_languageDatas is changed.
  return &m_languageDatas[std::size_t(index)].m_language;
}

const Tav_MultiLanguage* Tav_MultiLanguagePool::GetLanguage(const std::string& key) const {
  // An absent key gives -1, which the index overload answers with null.
  return GetLanguage(GetKeyID(key));
}

int Tav_MultiLanguagePool::GetKeyID(const std::string& key) const {
  // The first entry wins when a key occurs twice.
  for (std::size_t i = 0; i < m_languageDatas.size(); ++i)
    if (m_languageDatas[i].m_key == key) return int(i);
  return -1;
}

std::string Tav_MultiLanguagePool::GetKey(int index) const {
  if (index < 0 || index >= int(m_languageDatas.size())) return "";
  return m_languageDatas[std::size_t(index)].m_key;
}
