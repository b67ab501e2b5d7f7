#pragma once
// Draws a Bezier path into the line renderer on the same object, one point every
// `pointDistance` along it; redrawn when its settings change or its object moves.
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

class Tav_BezierCurve;
namespace engine {
class LineRenderer;
}

class Tav_BezierCurveLineRender : public engine::Component {
 public:
  engine::Ref<Tav_BezierCurve> bezierCurve;
  float pointDistance = 0.1f;
  engine::Ref<engine::LineRenderer> lineRender;
  /// The object's position at the last drawing.
  engine::Vector3 pos{0, 0, 0};

  void SetBezierCurve(Tav_BezierCurve* curve);
  void SetPointDistance(float distance);
  void OnEnable() override;
  void Update() override;
  void Draw();
};
