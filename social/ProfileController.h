#pragma once
// The current user of the profile module: the signed-in user handle and the own profile. Every
// database path of the player uses the device id, never the sign-in service's user id.
#include <optional>
#include <string>

#include "platform/cloud/User.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "social/Profile.h"

namespace engine {
class Texture2D;
}

class ProfileController : public engine::Component {
 public:
  /// Set at sign-in.
  std::optional<cloud::User> FireUser;
  /// Fallback user id (never set by the game).
  std::string UserId;
  /// Stored copy of the device id (never set by the game).
  std::string Device_UId;
  /// The own profile; empty from sign-in until the own-profile read answers.
  Profile userData;
  engine::Ref<engine::Texture2D> CachedTexture;
  bool IsProfileImageLoaded = false;

  /// The device's unique identifier, read fresh each time: the player's key in every path.
  static const std::string& DEVICE_UID();
  /// The sign-in service's user id when signed in, else UserId.
  std::string USER_ID() const;
  const std::optional<cloud::User>& FIREBASE_USER() const { return FireUser; }
  const Profile& CURRENT_USER_DATA() const { return userData; }
  bool PROFILE_IMAGE_LOADED() const { return IsProfileImageLoaded; }
  engine::Texture2D* CACHED_AVATAR() const { return CachedTexture.get(); }
  /// Keeps the own avatar image; an image (not none) also marks it loaded.
  void SetCACHED_AVATAR(engine::Texture2D* texture);
  /// True for the device's own id (the chat tells own messages by it).
  static bool IsMine(const std::string& userId);
  bool IsLogined() const { return FireUser.has_value(); }
  void ClearUser();
};
