#pragma once
// A smooth path through control points (Catmull-Rom), in the local space of its object, walked at
// even speed: positions are looked up by distance along the path.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace spline {

class SplinePath : public engine::Component {
 public:
  /// Control points in the object's local space; the path passes through each.
  std::vector<engine::Vector3> points;
  /// Joins the last point back to the first.
  bool closed = false;

  void SetPoints(std::vector<engine::Vector3> newPoints);
  /// Length in local units.
  float length() const;
  /// World position at `distance` along the path (clamped to the ends).
  engine::Vector3 PositionAtDistance(float distance) const;
  /// World direction of travel at `distance` (zero for a path of one point).
  engine::Vector3 DirectionAtDistance(float distance) const;
  /// World position at `percent` (0..1) of the length.
  engine::Vector3 Evaluate(float percent) const { return PositionAtDistance(percent * length()); }

 private:
  engine::Vector3 LocalAt(float distance) const;
  void Build() const;
  engine::Vector3 Segment(int i, float t) const;
  // Arc-length table: cumulative local distance at each sample; rebuilt when the points change.
  mutable std::vector<float> lengths_;
  mutable std::vector<engine::Vector3> samples_;
  mutable std::vector<engine::Vector3> builtFrom_;
  mutable bool builtClosed_ = false;
};

}  // namespace spline
