/*
 * Start collects the content's children and jumps to startIndex; after that LateUpdate eases the
 * content towards targetPosition whenever no drag is running. A drag suspends the easing and moves
 * the content directly, and its end picks a new target from the sign of the last horizontal
 * pointer step. Every target derives from the grid's cell width.
 */
#include "app/widgets/GUI_ScrollChildCenter.h"

#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/GridLayoutGroup.h"
#include "platform/engine/ui/PointerEventData.h"
#include "platform/engine/ui/RectTransform.h"

ENGINE_REGISTER_COMPONENT(GUI_ScrollChildCenter, [](auto& t) {
  t.template Base<engine::Component>()
      .Field("content", &GUI_ScrollChildCenter::content)
      .Field("startIndex", &GUI_ScrollChildCenter::startIndex);
});

float GUI_ScrollChildCenter::CellWidth() const {
  if (!content) return 0;
  auto* grid = content->gameObject()->GetComponent<engine::ui::GridLayoutGroup>();
  return grid ? grid->cellSize().x : 0;
}

// With cells 200 wide, child 0 is centred at x = -100 and child 2 at -500. An index past the end
// is clamped to the last child; a negative one, or an empty list, gives child 0's place.
engine::Vector3 GUI_ScrollChildCenter::TargetOf(int index) const {
  const float w = CellWidth();
  const int n = int(childs.size());
  if (index >= n && n > 0) index = n - 1;
  if (index < 0 || n == 0) return {-w / 2, 0, 0};
  return {-w / 2 - w * float(index), 0, 0};
}

void GUI_ScrollChildCenter::Start() {
  childs.clear();
  if (!content) return;
  for (int i = 0; i < content->childCount(); ++i) childs.emplace_back(content->GetChild(i));
  SetCenter(startIndex);
}

void GUI_ScrollChildCenter::SetCenter(int index) {
  if (index < 0 || index >= int(childs.size()) || !content) return;
  targetPosition = TargetOf(index);
  content->SetLocalPosition(targetPosition);
}

void GUI_ScrollChildCenter::LateUpdate() {
  if (isDraging || !content) return;
  engine::Vector3 p = content->localPosition();
  // Closes 5 * deltaTime of the remaining gap, so the motion slows as it arrives: a 0.02 s frame
  // covers a tenth of it.
  content->SetLocalPosition(p + (targetPosition - p) * (engine::Time::deltaTime() * 5));
}

void GUI_ScrollChildCenter::OnBeginDrag(engine::ui::PointerEventData& data) {
  isDraging = true;
  pointerPosition = data.position;
}

void GUI_ScrollChildCenter::OnDrag(engine::ui::PointerEventData& data) {
  if (!content) return;
  float dx = data.position.x - pointerPosition.x;
  pointerPosition = data.position;
  engine::Vector3 p = content->localPosition();
  engine::Vector3 goal = p + engine::Vector3(dx * 20, 0, 0);
  content->SetLocalPosition(p + (goal - p) * (engine::Time::deltaTime() * 8));
  currentMoveSpeed = dx;
}

void GUI_ScrollChildCenter::OnEndDrag(engine::ui::PointerEventData&) {
  isDraging = false;
  if (!content || childs.empty()) return;
  // A slow drag goes back the other way: the player did not mean to turn the page.
  if (std::fabs(currentMoveSpeed) < 10) currentMoveSpeed = -currentMoveSpeed;
  const float x = content->localPosition().x;
  const int n = int(childs.size());
  int chosen = -1;
  // Targets fall as the index rises, so a leftward drag takes the first child at or left of the
  // content. With 200-wide cells and x = -250, that is child 1 at -300, while a rightward drag
  // scans from the end and finds child 0 at -100.
  if (currentMoveSpeed < 0) {
    for (int i = 0; i < n && chosen < 0; ++i)
      if (TargetOf(i).x <= x) chosen = i;
    if (chosen < 0) chosen = n - 1;
  } else {
    for (int i = n - 1; i >= 0 && chosen < 0; --i)
      if (TargetOf(i).x >= x) chosen = i;
    if (chosen < 0) chosen = 0;
  }
  targetPosition = TargetOf(chosen);
}
