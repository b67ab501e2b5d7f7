#pragma once
// Vertical dragging of a content with inertia, kept between two bounds of its y.
#include <functional>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/ui/EventHandlers.h"

namespace engine {
class Transform;
}

class GUI_DragPanel : public engine::Component, public engine::ui::IBeginDragHandler, public engine::ui::IDragHandler {
 public:
  std::function<void()> onDraging;
  engine::Ref<engine::Transform> moveContent;
  float maxZ = 0;
  float minZ = 0;
  engine::Vector2 mousePosition{0, 0};
  float zMoveSpeed = 0;
  float changeV = 0;

  void SetMaxMin(float min, float max) {
    minZ = min;
    maxZ = max;
  }
  /// Moves the content so that `child` sits at y 0.
  void CenterOn(engine::Transform* child);
  /// The content is still gliding.
  bool isMove() const;

  void OnBeginDrag(engine::ui::PointerEventData& data) override;
  void OnDrag(engine::ui::PointerEventData& data) override;
  void Update() override;
};
