/*
 * Spreads the active children evenly over an arc. Layout recomputes every position from scratch;
 * it runs at Start, when the children change and from the two angle setters, so code that writes
 * the radius or middle directly has to call it.
 */
#include "app/toolkit/Tav_WheelLayoutGroup.h"

#include <cmath>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/Transform.h"

void Tav_WheelLayoutGroup::Layout() {
  std::vector<engine::Transform*> children;
  for (engine::Transform* c : transform()->children())
    if (c->gameObject()->activeSelf()) children.push_back(c);
  // Also keeps the divisions by n below from dividing by zero.
  if (children.empty()) return;
  float n = float(children.size());
  float step = m_angle / n;
  // Centres the arc on the top and ignores m_startAngle: four children over 360 degrees sit at
  // -135, -45, 45 and 135.
  float start = middle ? step / 2 - m_angle / 2 : m_startAngle;
  for (std::size_t i = 0; i < children.size(); ++i) {
    // Clockwise from straight above the centre.
    float deg = start + m_angle * float(i) / n;
    float rad = deg * float(M_PI) / 180.f;
    children[i]->SetLocalPosition({std::sin(rad) * m_radius, std::cos(rad) * m_radius, 0});
    // Negative because a positive z turn runs anticlockwise.
    children[i]->SetLocalEulerAngles({0, 0, -(start + step * float(i))});
  }
}

ENGINE_REGISTER_COMPONENT(Tav_WheelLayoutGroup, [](auto& t) {
  t.template Base<engine::Component>()
      .Field("middle", &Tav_WheelLayoutGroup::middle)
      .Field("m_angle", &Tav_WheelLayoutGroup::m_angle)
      .Field("m_radius", &Tav_WheelLayoutGroup::m_radius)
      .Field("m_startAngle", &Tav_WheelLayoutGroup::m_startAngle);
});
