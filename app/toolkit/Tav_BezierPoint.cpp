/*
 * Turns the stored local handles into world positions for the curve and back again when they are
 * set. SetType and both handle setters end in OnSettingsChanged, which mirrors a smooth point's
 * handles and marks the owning curve for new measuring.
 */
#include "app/toolkit/Tav_BezierPoint.h"

#include "app/toolkit/Tav_BezierCurve.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/Transform.h"

Tav_BezierCurve* Tav_BezierPoint::curve() {
  // Looked up on first use and then kept; while no curve is found, each call searches again.
  if (!m_curve) m_curve = GetComponentInParent<Tav_BezierCurve>();
  return m_curve.get();
}

void Tav_BezierPoint::SetType(PointType t) {
  m_type = t;
  OnSettingsChanged();
}

engine::Vector3 Tav_BezierPoint::worldHandles01() const {
  // With None both handles fall on the point itself, whatever offsets are stored.
  return m_type == PointType::None ? transform()->position() : transform()->TransformPoint(m_handles01);
}
engine::Vector3 Tav_BezierPoint::worldHandles02() const {
  return m_type == PointType::None ? transform()->position() : transform()->TransformPoint(m_handles02);
}

void Tav_BezierPoint::SetWorldHandles01(const engine::Vector3& world) {
  m_handles01 = transform()->InverseTransformPoint(world);
  OnSettingsChanged();
}
void Tav_BezierPoint::SetWorldHandles02(const engine::Vector3& world) {
  m_handles02 = transform()->InverseTransformPoint(world);
  OnSettingsChanged();
}

void Tav_BezierPoint::OnSettingsChanged() {
  // The offsets are local to the point, so negating one mirrors it through the point.
  if (m_type == PointType::Smooth && m_handles02 != -m_handles01) m_handles02 = -m_handles01;
  if (Tav_BezierCurve* c = curve()) c->MarkChanged();
}

ENGINE_REGISTER_ENUM(PointType, {{"None", 0}, {"Broken", 1}, {"Smooth", 2}});
ENGINE_REGISTER_COMPONENT(Tav_BezierPoint, [](auto& t) {
  t.template Base<engine::Component>()
      .Field("m_handles01", &Tav_BezierPoint::m_handles01)
      .Field("m_handles02", &Tav_BezierPoint::m_handles02)
      .Field("m_type", &Tav_BezierPoint::m_type);
});
