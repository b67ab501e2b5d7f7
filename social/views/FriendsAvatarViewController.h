#pragma once
// Shows a user's avatar next to a friends row or a chat bubble: the module's default avatar until
// the user's own one is known.
#include <functional>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "social/PersonaLoomMessages.h"

namespace engine {
class Texture;
}
namespace engine::ui {
class RawImage;
class RectTransform;
}

class FriendsAvatarViewController : public engine::Component {
 public:
  engine::Ref<engine::ui::RawImage> AvatarImage;
  engine::Ref<engine::ui::RectTransform> AvatarRect;
  /// The user last asked for.
  std::string CurrentUserID;
  std::function<void(const CallbackGetProfileImage*)> ProfileImageGettedCallback;

  /// The default avatar now; the user's own once the profile (and its picture) are known.
  void LoadAvatar(const std::string& id);
  void ClearData();
  void DisplayDefaultAvatar();
  void DisplayCachedAvatar(engine::Texture* texture);
  /// Sizes the image to a square of `size` at most, keeping the picture's proportions.
  void ResizeAvarar(float size);
  void AddOnProfileImageGettedEvent(std::function<void(const CallbackGetProfileImage*)> callback) {
    ProfileImageGettedCallback = std::move(callback);
  }

  void OnDisable() override;
};
