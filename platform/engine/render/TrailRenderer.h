#pragma once
// A fading strip behind a moving object: points are dropped as it moves and expire after `time`.
#include <vector>

#include "platform/engine/Curve.h"
#include "platform/engine/render/Renderer.h"

namespace engine {

class TrailRenderer : public Renderer {
 public:
  ~TrailRenderer() override;
  struct Point {
    Vector3 position;
    double born = 0;  // scaled time
  };

  /// Seconds a point lives.
  float time() const { return time_; }
  void SetTime(float t) { time_ = t; }
  float startWidth() const { return startWidth_; }
  void SetStartWidth(float w) { startWidth_ = w; }
  float endWidth() const { return endWidth_; }
  void SetEndWidth(float w) { endWidth_ = w; }
  /// Colour from the head (0) to the tail (1).
  const Gradient& colorGradient() const { return colorGradient_; }
  void SetColorGradient(const Gradient& g) { colorGradient_ = g; }
  float minVertexDistance() const { return minVertexDistance_; }
  void SetMinVertexDistance(float d) { minVertexDistance_ = d; }
  bool emitting() const { return emitting_; }
  void SetEmitting(bool on) { emitting_ = on; }
  /// Drops every point.
  void Clear() { points_.clear(); }
  int positionCount() const { return int(points_.size()); }
  const std::vector<Point>& points() const { return points_; }
  Bounds bounds() const override;

  /// Drops and expires points of every live trail (once a frame, after LateUpdate).
  static void TickAll();

  void OnEnable() override;
  void OnDisable() override;

  float time_ = 5, startWidth_ = 1, endWidth_ = 0, minVertexDistance_ = 0.1f;
  Gradient colorGradient_;
  bool emitting_ = true;

 private:
  void Tick(double now);
  std::vector<Point> points_;
};

}  // namespace engine
