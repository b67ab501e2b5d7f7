/*
 * Registers UI_AboutUI, which adds no members of its own to UI_RangeWindow.
 */
#include "legacy/windows/UI_AboutUI.h"

#include "platform/engine/Reflection.h"

ENGINE_REGISTER_COMPONENT(UI_AboutUI, [](auto& t) { t.template Base<engine::Behaviour>(); });
