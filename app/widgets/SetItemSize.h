#pragma once
// Sizes list items to the reference screen width.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace engine::ui {
class GridLayoutGroup;
class RectTransform;
}  // namespace engine::ui

class SetItemSize : public engine::Component {
 public:
  std::vector<engine::Ref<engine::ui::RectTransform>> _needChangeSizeList;
  engine::Ref<engine::ui::GridLayoutGroup> group;
  void Start() override;
};
