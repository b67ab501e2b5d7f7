/*
 * Registers the component on top of its base, adding no fields.
 */
#include "platform/engine/ui/VerticalLayoutGroup.h"

#include "platform/engine/Reflection.h"

namespace engine::ui {

ENGINE_REGISTER_COMPONENT(VerticalLayoutGroup, [](auto& t) { t.template Base<HorizontalOrVerticalLayoutGroup>(); });

}  // namespace engine::ui
