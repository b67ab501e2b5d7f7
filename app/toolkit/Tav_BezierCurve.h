#pragma once
// A path of cubic Bezier segments through the point objects under it, walked by arc length.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

class Tav_BezierPoint;

class Tav_BezierCurve : public engine::Component {
 public:
  std::vector<engine::Ref<Tav_BezierPoint>> m_bezierPoints;
  float m_lenght = 0;
  bool m_isClose = false;
  bool m_isAuto = false;
  int sample = 30;
  bool isChange = true;

  int pointCount() const { return int(m_bezierPoints.size()); }
  float curveLenght();
  bool isClose() const { return m_isClose; }
  void SetClose(bool close);
  bool isAuto() const { return m_isAuto; }
  void SetAuto(bool on);
  Tav_BezierPoint* AddPoint();
  Tav_BezierPoint* GetPoint(int index) const;
  void RemovePointAt(int index);
  Tav_BezierPoint* GetPrePoint(int index) const;
  Tav_BezierPoint* GetNextPoint(int index) const;
  engine::Vector3 GetPointInCurve(float t);
  /// Length of the segment from point a to point b.
  float GetCurveLenght(Tav_BezierPoint* a, Tav_BezierPoint* b) const;
  engine::Vector3 GetPoint(Tav_BezierPoint* a, Tav_BezierPoint* b, float t) const;
  bool IsChange() const { return isChange; }
  void MarkChanged() { isChange = true; }
  /// Takes the point children again, in order.
  void CollectPoints();

  void Awake() override { CollectPoints(); }
  void OnTransformChildrenChanged() override { CollectPoints(); }

 private:
  void Recompute();
  std::vector<float> segmentLengths_;
};
