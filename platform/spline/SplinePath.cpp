/*
 * Samples the curve into a table of points and running distances, then answers each distance query
 * by interpolating in that table. length and LocalAt call Build first, so points and closed can be
 * changed at any time without telling the path. Distances stay in local units; the object's
 * transform is applied only to the resulting point or direction.
 */
#include "platform/spline/SplinePath.h"

#include <algorithm>

#include "platform/engine/Reflection.h"
#include "platform/engine/Transform.h"

namespace spline {
namespace {
constexpr int kSamplesPerSegment = 24;

engine::Vector3 CatmullRom(const engine::Vector3& p0, const engine::Vector3& p1, const engine::Vector3& p2,
                           const engine::Vector3& p3, float t) {
  float t2 = t * t, t3 = t2 * t;
  // Gives p1 at t = 0 and p2 at t = 1; p0 and p3 only shape the bend between them.
  return 0.5f * ((2.f * p1) + (-p0 + p2) * t + (2.f * p0 - 5.f * p1 + 4.f * p2 - p3) * t2 +
                 (-p0 + 3.f * p1 - 3.f * p2 + p3) * t3);
}
}  // namespace

void SplinePath::SetPoints(std::vector<engine::Vector3> newPoints) { points = std::move(newPoints); }

engine::Vector3 SplinePath::Segment(int i, float t) const {
  int n = int(points.size());
  auto at = [&](int k) {
    // A closed path wraps its neighbours: with 4 points, -1 reads point 3 and 5 reads point 1. An
    // open one repeats its end points.
    if (closed) return points[((k % n) + n) % n];
    return points[std::clamp(k, 0, n - 1)];
  };
  return CatmullRom(at(i - 1), at(i), at(i + 1), at(i + 2), t);
}

void SplinePath::Build() const {
  // Compares by value, so edits made directly to points are noticed as well.
  if (builtFrom_ == points && builtClosed_ == closed && !samples_.empty()) return;
  builtFrom_ = points;
  builtClosed_ = closed;
  samples_.clear();
  lengths_.clear();
  if (points.empty()) return;
  // Four points make 3 segments when open and 4 when closed, the last one running back to the
  // first point.
  int segments = int(points.size()) - (closed ? 0 : 1);
  samples_.push_back(points.front());
  lengths_.push_back(0);
  for (int s = 0; s < segments; ++s)
    for (int k = 1; k <= kSamplesPerSegment; ++k) {
      engine::Vector3 p = Segment(s, float(k) / kSamplesPerSegment);
      lengths_.push_back(lengths_.back() + glm::distance(samples_.back(), p));
      samples_.push_back(p);
    }
}

float SplinePath::length() const {
  Build();
  return lengths_.empty() ? 0.f : lengths_.back();
}

engine::Vector3 SplinePath::LocalAt(float distance) const {
  Build();
  if (samples_.empty()) return engine::Vector3(0);
  if (samples_.size() == 1 || distance <= 0) return samples_.front();
  if (distance >= lengths_.back()) return samples_.back();
  // The checks above keep distance strictly inside the table, so i - 1 and i are both valid. With
  // lengths 0, 2, 5 and distance 3, i is 2 and f is 1/3.
  auto it = std::upper_bound(lengths_.begin(), lengths_.end(), distance);
  std::size_t i = std::size_t(it - lengths_.begin());
  float span = lengths_[i] - lengths_[i - 1];
  float f = span > 0 ? (distance - lengths_[i - 1]) / span : 0.f;
  return samples_[i - 1] + (samples_[i] - samples_[i - 1]) * f;
}

engine::Vector3 SplinePath::PositionAtDistance(float distance) const {
  return transform()->TransformPoint(LocalAt(distance));
}

engine::Vector3 SplinePath::DirectionAtDistance(float distance) const {
  float len = length();
  if (len <= 0) return engine::Vector3(0);
  constexpr float kStep = 0.01f;
  // Takes the chord between two points just around the distance; at an end the clamp leaves a
  // one-sided chord, such as 9.99 to 10 on a path of 10.
  float a = std::clamp(distance - kStep, 0.f, len), b = std::clamp(distance + kStep, 0.f, len);
  return engine::vec::Normalize(transform()->TransformDirection(LocalAt(b) - LocalAt(a)));
}

ENGINE_REGISTER_COMPONENT_AS(SplinePath, "SplinePath", [](auto& t) {
  t.template Base<engine::Component>().Field("points", &SplinePath::points).Field("closed", &SplinePath::closed);
});

}  // namespace spline
