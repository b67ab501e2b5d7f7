#pragma once
// Places the UI children on a circle around the group, each turned to face outward.
#include "platform/engine/Component.h"

class Tav_WheelLayoutGroup : public engine::Component {
 public:
  bool middle = false;
  float m_angle = 360;
  float m_radius = 50;
  float m_startAngle = 0;

  void SetAngle(float a) {
    m_angle = a;
    Layout();
  }
  void SetStartAngle(float a) {
    m_startAngle = a;
    Layout();
  }
  /// Lays the active children out now.
  void Layout();

  void Start() override { Layout(); }
  void OnTransformChildrenChanged() override { Layout(); }
};
