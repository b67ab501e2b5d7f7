#pragma once
// Marks a canvas as one that takes touches. Every enabled canvas already does (see UI.md); this is
// here for code and templates that add one, as the level map does for its top slot.
#include "platform/engine/Component.h"

namespace engine::ui {

class GraphicRaycaster : public Component {};

}  // namespace engine::ui
