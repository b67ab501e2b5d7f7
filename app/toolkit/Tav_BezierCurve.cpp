/*
 * Evaluates a path of cubic segments between neighbouring points and shares the range 0 to 1 among
 * them by length. Edits mostly just set isChange, and curveLenght rebuilds the cached lengths at
 * the next request. GetPointInCurve asks for the total through curveLenght before it reads
 * segmentLengths_, so it works on current values. A closed path has one more segment, from the
 * last point back to the first.
 */
#include "app/toolkit/Tav_BezierCurve.h"

#include <cmath>

#include "app/toolkit/Tav_BezierCurveTools.h"
#include "app/toolkit/Tav_BezierPoint.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/Transform.h"

void Tav_BezierCurve::CollectPoints() {
  m_bezierPoints.clear();
  // Children without a Tav_BezierPoint are skipped, so an index counts points and not children.
  for (engine::Transform* c : transform()->children())
    if (auto* p = c->gameObject()->GetComponent<Tav_BezierPoint>()) m_bezierPoints.push_back(p);
  isChange = true;
}

void Tav_BezierCurve::SetClose(bool close) {
  m_isClose = close;
  isChange = true;
}

void Tav_BezierCurve::SetAuto(bool on) {
  m_isAuto = on;
  isChange = true;
}

Tav_BezierPoint* Tav_BezierCurve::GetPoint(int index) const {
  if (index < 0 || index >= pointCount()) return nullptr;
  return m_bezierPoints[std::size_t(index)].get();
}

Tav_BezierPoint* Tav_BezierCurve::GetPrePoint(int index) const {
  if (index - 1 >= 0) return GetPoint(index - 1);
  // Only a closed path wraps round; on an open one the first point has no predecessor.
  return m_isClose ? GetPoint(pointCount() - 1) : nullptr;
}

Tav_BezierPoint* Tav_BezierCurve::GetNextPoint(int index) const {
  if (index + 1 < pointCount()) return GetPoint(index + 1);
  return m_isClose ? GetPoint(0) : nullptr;
}

Tav_BezierPoint* Tav_BezierCurve::AddPoint() {
  int n = pointCount();
  auto* go = engine::GameObject::Create("Point" + std::to_string(n));
  go->transform()->SetParent(transform(), false);
  engine::Vector3 at{0, 0, 0};
  if (n == 1) at = GetPoint(0)->transform()->localPosition() + engine::Vector3(0, 1, 0);
  if (n >= 2) {
    engine::Vector3 last = GetPoint(n - 1)->transform()->localPosition();
    // Repeats the last step: points at x = 1 and x = 3 put the new one at x = 5.
    at = last + (last - GetPoint(n - 2)->transform()->localPosition());
  }
  go->transform()->SetLocalPosition(at);
  auto* p = go->AddComponent<Tav_BezierPoint>();
  m_bezierPoints.push_back(p);
  isChange = true;
  Recompute();
  return p;
}

void Tav_BezierCurve::RemovePointAt(int index) {
  if (index < 0 || index >= pointCount()) return;
  m_bezierPoints.erase(m_bezierPoints.begin() + index);
  isChange = true;
}

engine::Vector3 Tav_BezierCurve::GetPoint(Tav_BezierPoint* a, Tav_BezierPoint* b, float t) const {
  // The inner control points are the handle leaving a and the handle entering b, so swapping a and
  // b gives a different curve.
  return Tav_BezierCurveTools::GetBezierCurvePoint(t, a->transform()->position(), a->worldHandles02(),
                                                   b->worldHandles01(), b->transform()->position());
}

float Tav_BezierCurve::GetCurveLenght(Tav_BezierPoint* a, Tav_BezierPoint* b) const {
  float length = 0;
  engine::Vector3 prev = GetPoint(a, b, 0);
  // Adds up straight chords over equal steps of t, which comes out slightly short on a bend. A
  // larger sample gets closer but evaluates more points.
  for (int i = 1; i <= sample; ++i) {
    engine::Vector3 p = GetPoint(a, b, float(i) / float(sample));
    length += glm::length(p - prev);
    prev = p;
  }
  return length;
}

void Tav_BezierCurve::Recompute() {
  segmentLengths_.clear();
  m_lenght = 0;
  int n = pointCount();
  // Four points make 3 segments when open and 4 when closed, where the modulo below joins point 3
  // to point 0.
  int segments = n < 2 ? 0 : (m_isClose ? n : n - 1);
  for (int k = 0; k < segments; ++k) {
    float l = GetCurveLenght(GetPoint(k), GetPoint((k + 1) % n));
    segmentLengths_.push_back(l);
    m_lenght += l;
  }
  isChange = false;
}

float Tav_BezierCurve::curveLenght() {
  if (isChange) Recompute();
  return m_lenght;
}

engine::Vector3 Tav_BezierCurve::GetPointInCurve(float t) {
  // A closed path repeats: 1.25 and -0.75 both become 0.25, and 1 becomes 0.
  if (m_isClose) t = t - std::floor(t);
  int n = pointCount();
  if (n < 2) return transform()->position();
  if (t <= 0) return GetPoint(0)->transform()->position();
  if (t >= 1) return (m_isClose ? GetPoint(0) : GetPoint(n - 1))->transform()->position();
  float total = curveLenght();
  // Points that all coincide give no length, and the shares below would divide by zero.
  if (total <= 0) return GetPoint(0)->transform()->position();
  float start = 0;
  for (std::size_t k = 0; k < segmentLengths_.size(); ++k) {
    float share = segmentLengths_[k] / total;
    // With lengths 1 and 3, t = 0.625 passes the first share of 0.25 and lands at (0.625 - 0.25) /
    // 0.75 = 0.5 in the second segment. The last segment also takes a t that rounding left just
    // above the sum of the shares.
    if (t <= start + share || k + 1 == segmentLengths_.size())
      return GetPoint(GetPoint(int(k)), GetPoint(int((k + 1) % std::size_t(n))), share > 0 ? (t - start) / share : 0);
    start += share;
  }
  return GetPoint(n - 1)->transform()->position();
}

ENGINE_REGISTER_COMPONENT(Tav_BezierCurve, [](auto& t) {
  t.template Base<engine::Component>()
      .Field("m_isClose", &Tav_BezierCurve::m_isClose)
      .Field("m_isAuto", &Tav_BezierCurve::m_isAuto)
      .Field("sample", &Tav_BezierCurve::sample);
});
