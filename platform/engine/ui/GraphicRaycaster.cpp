/*
 * Registers the raycaster with reflection; it adds no properties of its own.
 */
#include "platform/engine/ui/GraphicRaycaster.h"

#include "platform/engine/Reflection.h"

namespace engine::ui {

ENGINE_REGISTER_COMPONENT(GraphicRaycaster, [](auto&) {});

}  // namespace engine::ui
