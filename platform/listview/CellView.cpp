/*
 * Registers the cell base class with reflection and exposes its pooling identifier as a field.
 */
#include "platform/listview/CellView.h"

#include "platform/engine/Reflection.h"

namespace listview {

ENGINE_REGISTER_COMPONENT_AS(CellView, "CellView", [](auto& t) {
  t.template Base<engine::Behaviour>().Field("cellIdentifier", &CellView::cellIdentifier);
});

}  // namespace listview
