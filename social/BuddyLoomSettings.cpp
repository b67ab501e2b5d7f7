#include "social/BuddyLoomSettings.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/Resources.h"

BuddyLoomSettings* BuddyLoomSettings::Load() {
  auto* root = engine::Resources::Load<engine::GameObject>(ResourcePath);
  auto* settings = root ? root->GetComponent<BuddyLoomSettings>() : nullptr;
  if (!settings) engine::Log::Error(std::string("friends settings missing: ") + ResourcePath);
  return settings;
}

ENGINE_REGISTER_ENUM(NameDisplayOption, {{"DISPLAY_NAME", 0}});
ENGINE_REGISTER_COMPONENT(BuddyLoomSettings, [](auto& t) {
  t.template Base<engine::Component>()
      .Field("UseApiOnly", &BuddyLoomSettings::UseApiOnly)
      .Field("ForceAddToFriends", &BuddyLoomSettings::ForceAddToFriends)
      .Field("DisplayName", &BuddyLoomSettings::DisplayName);
});
