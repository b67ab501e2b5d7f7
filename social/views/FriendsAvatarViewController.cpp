#include "social/views/FriendsAvatarViewController.h"

#include <algorithm>

#include "app/utility/GameUtility.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/render/Texture.h"
#include "platform/engine/ui/RawImage.h"
#include "platform/engine/ui/RectTransform.h"
#include "social/PersonaLoomManager.h"
#include "social/PersonaLoomSettings.h"
#include "social/ProfileCacheManager.h"

void FriendsAvatarViewController::LoadAvatar(const std::string& id) {
  DisplayDefaultAvatar();
  CurrentUserID = id;
  if (ProfileCacheManager::Instance) {
    engine::Ref<FriendsAvatarViewController> self(this);
    ProfileCacheManager::Instance->GetUserProfile(id, [self, id](const Profile* p) {
      // A recycled row asks for someone else before an earlier answer comes: that one is stale.
      if (!self || !p || p->AvatarUrl.empty() || self->CurrentUserID != id) return;
      if (GameUtility::ist) GameUtility::ist->CheckAndUpdateAvatar(p->AvatarUrl, self->AvatarImage.get());
    });
  }
  if (ProfileImageGettedCallback) ProfileImageGettedCallback(nullptr);
}

void FriendsAvatarViewController::ClearData() {
  DisplayDefaultAvatar();
  CurrentUserID.clear();
}

void FriendsAvatarViewController::DisplayDefaultAvatar() {
  PersonaLoomManager* m = PersonaLoomManager::Instance();
  PersonaLoomSettings* settings = m ? m->PROFILE_SETTING() : nullptr;
  DisplayCachedAvatar(settings ? settings->DefaultAvatarTexture.get() : nullptr);
}

void FriendsAvatarViewController::DisplayCachedAvatar(engine::Texture* texture) {
  if (AvatarImage) AvatarImage->SetTexture(texture);
}

void FriendsAvatarViewController::ResizeAvarar(float size) {
  engine::Texture* t = AvatarImage ? AvatarImage->texture() : nullptr;
  if (!AvatarRect || !t || t->width() <= 0 || t->height() <= 0) return;
  float w = float(t->width()), h = float(t->height());
  float scale = size / std::max(w, h);
  AvatarRect->SetSizeWithCurrentAnchors(engine::ui::RectTransform::Axis::Horizontal, w * scale);
  AvatarRect->SetSizeWithCurrentAnchors(engine::ui::RectTransform::Axis::Vertical, h * scale);
}

void FriendsAvatarViewController::OnDisable() {
  if (AvatarImage) AvatarImage->SetTexture(nullptr);
  ProfileImageGettedCallback = nullptr;
}

ENGINE_REGISTER_COMPONENT(FriendsAvatarViewController, [](auto& t) {
  t.template Base<engine::Component>()
      .Field("AvatarImage", &FriendsAvatarViewController::AvatarImage)
      .Field("AvatarRect", &FriendsAvatarViewController::AvatarRect);
});
