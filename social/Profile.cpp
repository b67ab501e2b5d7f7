/*
 * Turns profile records into JSON text and back, and reads presence records. Both readers start
 * from a default object and fill in what they can use, so unusable input gives defaults instead of
 * an error.
 */
#include "social/Profile.h"

#include "platform/net/Json.h"
#include "social/OnlineStatus.h"
#include "social/PersonaLoomConstants.h"

using PersonaLoom::Constants;

std::string Profile::ToJson() const {
  net::Json j = net::Json::object();
  // Empty fields are written too, so the stored record has all four keys.
  j[Constants::UserIDKey] = UserID;
  j[Constants::UserDisplayNameKey] = DisplayName;
  j[Constants::UserAvatarUrlKey] = AvatarUrl;
  j[Constants::UserCountryCodeKey] = CountryCode;
  return j.dump();
}

Profile Profile::FromJson(std::string_view json) {
  Profile p;
  net::Json j = net::ParseJson(json);
  if (!j.is_object()) return p;
  p.UserID = net::TextAt(j, {Constants::UserIDKey});
  p.DisplayName = net::TextAt(j, {Constants::UserDisplayNameKey});
  p.AvatarUrl = net::TextAt(j, {Constants::UserAvatarUrlKey});
  p.CountryCode = net::TextAt(j, {Constants::UserCountryCodeKey});
  return p;
}

OnlineStatus OnlineStatus::FromJson(std::string_view json) {
  OnlineStatus s;
  net::Json j = net::ParseJson(json);
  if (!j.is_object()) return s;
  // The type is tested before the value is taken: a text "true" leaves the default.
  if (auto it = j.find(Constants::UserIsOnlineKey); it != j.end() && it->is_boolean()) s.IsOnline = it->get<bool>();
  // Only a whole number of milliseconds is a time; the older text form reads as unknown.
  if (auto it = j.find(Constants::UserLastOnlineKey); it != j.end()) {
    // A float is range-checked before the cast, since converting a double that int64_t cannot hold
    // is undefined. 1.7e12 becomes 1700000000000, while 1e16 leaves the default.
    if (it->is_number_integer()) s.LastOnline = it->get<int64_t>();
    else if (it->is_number_float() && it->get<double>() >= 0 && it->get<double>() < 9.0e15)
      s.LastOnline = int64_t(it->get<double>());
  }
  // Catches negative integers, which the first branch lets through: -5 becomes 0.
  if (s.LastOnline < 0) s.LastOnline = 0;
  return s;
}
