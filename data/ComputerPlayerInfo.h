#pragma once
#include <string>

/// A computer opponent's name and two-letter country code.
struct ComputerPlayerInfo {
  std::string playerName;
  std::string country;
};
