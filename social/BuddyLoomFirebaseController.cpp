#include "social/BuddyLoomFirebaseController.h"

#include "platform/engine/Reflection.h"

ENGINE_REGISTER_COMPONENT(BuddyLoomFirebaseController, [](auto& t) { t.template Base<engine::Component>(); });
