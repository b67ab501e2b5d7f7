/*
 * Applies the configured screen width once, in Start, to the listed rectangles and to the grid's
 * cells, skipping null entries and an unset group.
 */
#include "app/widgets/SetItemSize.h"

#include "data/GameConfig.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/ui/GridLayoutGroup.h"
#include "platform/engine/ui/RectTransform.h"

void SetItemSize::Start() {
  float w = GameConfig::realScreenWidth();
  // At a width of 750, an object named ItemTitle becomes 770 wide, the others 750, and the cells
  // 760 x 96.
  for (auto& r : _needChangeSizeList)
    if (r)
      r->SetSizeWithCurrentAnchors(engine::ui::RectTransform::Axis::Horizontal,
                                   r->gameObject()->name() == "ItemTitle" ? w + 20 : w);
  if (group) group->SetCellSize({w + 10, 96});
}

ENGINE_REGISTER_COMPONENT(SetItemSize, [](auto& t) {
  t.template Base<engine::Component>()
      .Field("_needChangeSizeList", &SetItemSize::_needChangeSizeList)
      .Field("group", &SetItemSize::group);
});
