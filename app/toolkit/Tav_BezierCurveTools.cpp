/*
 * Weights each control point by powers of t and 1 - t, so the result is a blend whose weights add
 * up to 1.
 */
#include "app/toolkit/Tav_BezierCurveTools.h"

using engine::Vector3;

Vector3 Tav_BezierCurveTools::GetBezierCurvePoint(float t, const Vector3& a, const Vector3& b) {
  return a * (1 - t) + b * t;
}

Vector3 Tav_BezierCurveTools::GetBezierCurvePoint(float t, const Vector3& a, const Vector3& b, const Vector3& c) {
  float u = 1 - t;
  return a * (u * u) + b * (2 * u * t) + c * (t * t);
}

Vector3 Tav_BezierCurveTools::GetBezierCurvePoint(float t, const Vector3& a, const Vector3& b, const Vector3& c,
                                                  const Vector3& d) {
  float u = 1 - t;
  // At t = 0.5 the weights are 1/8, 3/8, 3/8 and 1/8.
  return a * (u * u * u) + b * (3 * u * u * t) + c * (3 * u * t * t) + d * (t * t * t);
}
