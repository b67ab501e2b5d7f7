#pragma once
#include <string>

/// One country of the country table.
struct CountryCodeInfo {
  std::string countryCode;
  std::string countryName;
  /// International calling code.
  int phoneNumber = 0;
  /// Hours from UTC.
  float timeDifference = 0;
  bool isHasCountryLeaderboard = false;
};
