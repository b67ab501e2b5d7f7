#include "social/ProfileController.h"

#include "platform/engine/Application.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/render/Texture2D.h"

const std::string& ProfileController::DEVICE_UID() { return engine::Application::deviceUniqueIdentifier(); }

std::string ProfileController::USER_ID() const { return FireUser ? FireUser->userId : UserId; }

void ProfileController::SetCACHED_AVATAR(engine::Texture2D* texture) {
  CachedTexture = texture;
  if (texture) IsProfileImageLoaded = true;
}

bool ProfileController::IsMine(const std::string& userId) { return userId == DEVICE_UID(); }

void ProfileController::ClearUser() {
  IsProfileImageLoaded = false;
  FireUser.reset();
  userData = Profile{};
  CachedTexture.reset();
}

ENGINE_REGISTER_COMPONENT(ProfileController, [](auto& t) { t.template Base<engine::Component>(); });
