/*
 * Samples the curve at even steps of its 0 to 1 range and hands the points to the line renderer.
 * The setters, OnEnable and Update all go through Draw, which measures the curve anew if it was
 * marked as changed.
 */
#include "app/toolkit/Tav_BezierCurveLineRender.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/toolkit/Tav_BezierCurve.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/Transform.h"
#include "platform/engine/render/LineRenderer.h"

ENGINE_REGISTER_COMPONENT(Tav_BezierCurveLineRender, [](auto& t) {
  t.template Base<engine::Component>()
      .Field("bezierCurve", &Tav_BezierCurveLineRender::bezierCurve)
      .Field("pointDistance", &Tav_BezierCurveLineRender::pointDistance);
});

void Tav_BezierCurveLineRender::SetBezierCurve(Tav_BezierCurve* curve) {
  bezierCurve = curve;
  Draw();
}

void Tav_BezierCurveLineRender::SetPointDistance(float distance) {
  pointDistance = distance;
  Draw();
}

void Tav_BezierCurveLineRender::OnEnable() { Draw(); }

void Tav_BezierCurveLineRender::Update() {
  if (transform()->position() != pos) Draw();
}

void Tav_BezierCurveLineRender::Draw() {
  // Noted before the early returns, so Update does not try again each frame while something is
  // still unset.
  pos = transform()->position();
  if (!lineRender) lineRender = gameObject()->GetComponent<engine::LineRenderer>();
  if (!bezierCurve || !lineRender || !(pointDistance > 0)) return;
  // A length of 1.05 at distance 0.1 gives n = 10, so 11 points about 0.105 apart that include
  // both ends. A path shorter than one step leaves the line as it was.
  int n = int(std::floor(bezierCurve->curveLenght() / pointDistance));
  if (n <= 0) return;
  std::vector<engine::Vector3> points;
  points.reserve(std::size_t(n) + 1);
  for (int i = 0; i <= n; ++i) points.push_back(bezierCurve->GetPointInCurve(std::min(float(i) / float(n), 1.f)));
  lineRender->SetPositions(std::move(points));
}
