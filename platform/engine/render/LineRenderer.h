#pragma once
// A strip through a list of points, widening and colouring from start to end.
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/render/Renderer.h"

namespace engine {

class LineRenderer : public Renderer {
 public:
  int positionCount() const { return int(positions_.size()); }
  void SetPositionCount(int n) { positions_.resize(std::size_t(n < 0 ? 0 : n)); }
  Vector3 GetPosition(int i) const;
  void SetPosition(int i, const Vector3& p);
  void SetPositions(std::vector<Vector3> ps) { positions_ = std::move(ps); }
  const std::vector<Vector3>& positions() const { return positions_; }
  /// Points are world positions, or local to the object when false.
  bool useWorldSpace() const { return useWorldSpace_; }
  void SetUseWorldSpace(bool on) { useWorldSpace_ = on; }
  bool loop() const { return loop_; }
  void SetLoop(bool on) { loop_ = on; }
  float startWidth() const { return startWidth_; }
  void SetStartWidth(float w) { startWidth_ = w; }
  float endWidth() const { return endWidth_; }
  void SetEndWidth(float w) { endWidth_ = w; }
  void SetWidth(float start, float end) { startWidth_ = start, endWidth_ = end; }
  const Color& startColor() const { return startColor_; }
  void SetStartColor(const Color& c) { startColor_ = c; }
  const Color& endColor() const { return endColor_; }
  void SetEndColor(const Color& c) { endColor_ = c; }
  /// The points in world space (what is drawn).
  std::vector<Vector3> WorldPositions() const;
  Bounds bounds() const override;

  std::vector<Vector3> positions_;
  bool useWorldSpace_ = true, loop_ = false;
  float startWidth_ = 1, endWidth_ = 1;
  Color startColor_ = Color::white(), endColor_ = Color::white();
};

}  // namespace engine
