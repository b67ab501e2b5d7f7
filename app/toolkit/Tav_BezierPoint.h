#pragma once
// One point of a Bezier path, with its two handles as offsets in the point's own space.
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

class Tav_BezierCurve;

enum class PointType { None = 0, Broken = 1, Smooth = 2 };

class Tav_BezierPoint : public engine::Component {
 public:
  engine::Vector3 m_handles01{-0.1f, 0, 0};
  engine::Vector3 m_handles02{0.1f, 0, 0};
  PointType m_type = PointType::Smooth;

  Tav_BezierCurve* curve();
  PointType type() const { return m_type; }
  void SetType(PointType t);
  engine::Vector3 worldHandles01() const;
  engine::Vector3 worldHandles02() const;
  void SetWorldHandles01(const engine::Vector3& world);
  void SetWorldHandles02(const engine::Vector3& world);
  /// A smooth point keeps its outgoing handle the mirror of the incoming one.
  void OnSettingsChanged();

 private:
  engine::Ref<Tav_BezierCurve> m_curve;
};
