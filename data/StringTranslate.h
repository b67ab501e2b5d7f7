#pragma once
#include <map>
#include <string>

#include "data/GameLanguage.h"

/// One translated text of the text table.
struct StringTranslate {
  int id = 0;
  std::map<GameLanguage, std::string> strings;
};
