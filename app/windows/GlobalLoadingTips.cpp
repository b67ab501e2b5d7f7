/*
 * Registers the overlay for reflection, with the tips object as its field.
 */
#include "app/windows/GlobalLoadingTips.h"

#include "platform/engine/Reflection.h"

ENGINE_REGISTER_COMPONENT(GlobalLoadingTips, [](auto& t) {
  t.template Base<UIBaseWindow>().Field("_loadingTips", &GlobalLoadingTips::_loadingTips);
});
