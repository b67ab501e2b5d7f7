#include "economy/ShopPlane.h"

#include "platform/engine/Reflection.h"

void ShopPlane::ChangeContentParentTrans(ShopBeSoldType type) { currentSection = type; }

ENGINE_REGISTER_COMPONENT(ShopPlane, [](auto& t) { t.template Base<UIBaseWindow>(); });
