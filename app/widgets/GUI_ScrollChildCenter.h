#pragma once
// A horizontal pager over a grid's children that snaps the nearest child, in the direction of
// the last drag, to the centre.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/ui/EventHandlers.h"

namespace engine {
class Transform;
}
namespace engine::ui {
class RectTransform;
}

class GUI_ScrollChildCenter : public engine::Component,
                              public engine::ui::IBeginDragHandler,
                              public engine::ui::IDragHandler,
                              public engine::ui::IEndDragHandler {
 public:
  std::vector<engine::Ref<engine::Transform>> childs;
  engine::Ref<engine::ui::RectTransform> content;
  bool isDraging = false;
  engine::Vector2 pointerPosition{0, 0};
  float currentMoveSpeed = 0;
  engine::Vector3 targetPosition{0, 0, 0};
  /// The child centred when it starts (the screen's unlocked group).
  int startIndex = 0;

  void Start() override;
  void LateUpdate() override;
  void OnBeginDrag(engine::ui::PointerEventData& data) override;
  void OnDrag(engine::ui::PointerEventData& data) override;
  void OnEndDrag(engine::ui::PointerEventData& data) override;

  /// Jumps so that child `index` is centred; ignored past the last child.
  void SetCenter(int index);
  /// Where the content sits with child `index` centred.
  engine::Vector3 TargetOf(int index) const;

 private:
  float CellWidth() const;
};
