/*
 * Looks up the id first and then the current language; a miss in either gives an empty text.
 */
#include "app/utility/AppText.h"

#include "data/GamePlayData.h"

std::string AppText(int id) {
  GamePlayData& d = GamePlayData::Instance();
  auto it = d.StringTranslateDic.find(id);
  if (it == d.StringTranslateDic.end()) return "";
  auto s = it->second.strings.find(d.gameLanguage);
  return s == it->second.strings.end() ? "" : s->second;
}
