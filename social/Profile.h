#pragma once
// A player's public profile as kept in the cloud under Users/<device id>/Profile: the JSON text of
// the record, an object with the four keys below in this order, each a string.
#include <string>
#include <string_view>

struct Profile {
  std::string UserID;
  std::string DisplayName;
  std::string AvatarUrl;
  std::string CountryCode;

  /// The stored form: {"UserID":..,"DisplayName":..,"AvatarUrl":..,"CountryCode":..}.
  std::string ToJson() const;
  /// Reads the stored form; other keys are ignored, missing keys stay empty, anything that is not
  /// an object gives an empty profile.
  static Profile FromJson(std::string_view json);
  /// No profile: the record carries no user id.
  bool empty() const { return UserID.empty(); }
  bool operator==(const Profile&) const = default;
};
