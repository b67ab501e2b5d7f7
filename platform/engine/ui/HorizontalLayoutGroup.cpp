/*
 * Registers the horizontal group with reflection, taking its properties from the shared
 * row-and-column base.
 */
#include "platform/engine/ui/HorizontalLayoutGroup.h"

#include "platform/engine/Reflection.h"

namespace engine::ui {

ENGINE_REGISTER_COMPONENT(HorizontalLayoutGroup, [](auto& t) { t.template Base<HorizontalOrVerticalLayoutGroup>(); });

}  // namespace engine::ui
