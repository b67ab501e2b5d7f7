/*
 * Registers the component without listing impulse or size as fields.
 */
#include "platform/fracture/FragmentOption.h"

#include "platform/engine/Reflection.h"

namespace fracture {

ENGINE_REGISTER_COMPONENT_AS(FragmentOption, "FragmentOption", [](auto& t) { t.template Base<engine::Component>(); });

}  // namespace fracture
