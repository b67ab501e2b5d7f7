/*
 * Turns pointer movement into a speed that Update damps and smooths into steps of the content's y.
 * OnDrag only records the speed; Update alone applies it, and the glide goes on after the drag
 * ends.
 */
#include "app/widgets/GUI_DragPanel.h"

#include <cmath>

#include "platform/engine/Reflection.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/PointerEventData.h"

ENGINE_REGISTER_COMPONENT(GUI_DragPanel, [](auto& t) {
  t.template Base<engine::Component>()
      .Field("moveContent", &GUI_DragPanel::moveContent)
      .Field("maxZ", &GUI_DragPanel::maxZ)
      .Field("minZ", &GUI_DragPanel::minZ);
});

namespace {
// Below this the glide is over (a hundredth of a unit per frame).
constexpr float kStill = 0.01f;
}  // namespace

void GUI_DragPanel::CenterOn(engine::Transform* child) {
  if (!moveContent || !child) return;
  moveContent->SetLocalPosition({0, -child->localPosition().y, 0});
}

bool GUI_DragPanel::isMove() const { return std::fabs(changeV) > kStill || std::fabs(zMoveSpeed) > kStill; }

// Sets the reference point; otherwise the first OnDrag would measure from where the previous drag
// stopped.
void GUI_DragPanel::OnBeginDrag(engine::ui::PointerEventData& data) { mousePosition = data.position; }

void GUI_DragPanel::OnDrag(engine::ui::PointerEventData& data) {
  zMoveSpeed = mousePosition.y - data.position.y;
  mousePosition = data.position;
  if (onDraging) onDraging();
}

void GUI_DragPanel::Update() {
  if (!moveContent) return;
  engine::Vector3 p = moveContent->localPosition();
  // Needs minZ <= maxZ. Content outside the bounds is snapped to the nearer one and takes no glide
  // step this frame.
  if (p.y > maxZ || p.y < minZ) {
    p.y = p.y > maxZ ? maxZ : minZ;
    moveContent->SetLocalPosition(p);
    zMoveSpeed = 0;
    return;
  }
  float dt = engine::Time::deltaTime();
  zMoveSpeed -= zMoveSpeed * dt * 4;
  float target = zMoveSpeed * -100 * dt;
  // With dt 0.02 and speed -10, damping gives -9.2, target is 18.4 and changeV goes from 0 to
  // 3.68, so content follows an upward drag.
  changeV += (target - changeV) * dt * 10;
  float y = p.y + changeV;
  if (y <= maxZ && y >= minZ) {
    p.y = y;
    moveContent->SetLocalPosition(p);
  }
}
