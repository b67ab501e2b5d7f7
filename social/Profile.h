#pragma once
// A player's public profile as kept in the cloud under Users/<device id>/Profile.
#include <string>

struct Profile {
  std::string UserID;
  std::string DisplayName;
  std::string AvatarUrl;
  std::string CountryCode;
};
