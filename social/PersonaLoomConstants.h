#pragma once
// The profile module's database keys. Every per-user node lives under Users/<device id>.
namespace PersonaLoom {

struct Constants {
  static constexpr const char* FirebaseRootUsersKey = "Users";
  /// The cloud save, Users/<device id>/Data.
  static constexpr const char* UserDataKey = "Data";
  static constexpr const char* UserProfileKey = "Profile";
  static constexpr const char* UserDisplayNameKey = "DisplayName";
  static constexpr const char* UserIDKey = "UserID";
  static constexpr const char* UserAvatarUrlKey = "AvatarUrl";
  static constexpr const char* UserCountryCodeKey = "CountryCode";
  static constexpr const char* UserOnlineStatusKey = "OnlineStatus";
  static constexpr const char* UserIsOnlineKey = "IsOnline";
  static constexpr const char* UserLastOnlineKey = "LastOnline";
  /// Declared for file storage; no path uses them.
  static constexpr const char* RootUserStorageKey = "UsersData";
  static constexpr const char* UserStorageAvatarKey = "Avatar";
};

}  // namespace PersonaLoom
