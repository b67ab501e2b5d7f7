/*
 * The number of control points picks the degree; t = 0 gives the first point and t = 1 the last. t
 * is not clamped, so values outside that range run past the ends.
 */
#pragma once
// Linear, quadratic and cubic Bezier points by the Bernstein formulas.
#include "platform/engine/Math.h"

class Tav_BezierCurveTools {
 public:
  static engine::Vector3 GetBezierCurvePoint(float t, const engine::Vector3& a, const engine::Vector3& b);
  static engine::Vector3 GetBezierCurvePoint(float t, const engine::Vector3& a, const engine::Vector3& b,
                                             const engine::Vector3& c);
  static engine::Vector3 GetBezierCurvePoint(float t, const engine::Vector3& a, const engine::Vector3& b,
                                             const engine::Vector3& c, const engine::Vector3& d);
};
