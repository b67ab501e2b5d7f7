#pragma once
#include <string>

/// One loading tip.
struct GameLittleTips {
  int id = 0;
  std::string chineseTips;
  std::string englishTips;
};
