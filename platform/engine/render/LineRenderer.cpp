/*
 * Stores a line's points and derives their world positions, from which the bounds are built.
 * Points are kept as given and only go through the transform when read, so a local line follows
 * its object.
 */
#include "platform/engine/render/LineRenderer.h"

#include "platform/engine/Reflection.h"
#include "platform/engine/Transform.h"

namespace engine {

Vector3 LineRenderer::GetPosition(int i) const {
  return i >= 0 && i < positionCount() ? positions_[std::size_t(i)] : Vector3(0);
}
// Never grows the list: an index past the end is ignored, so the count has to be set first.
void LineRenderer::SetPosition(int i, const Vector3& p) {
  if (i >= 0 && i < positionCount()) positions_[std::size_t(i)] = p;
}

std::vector<Vector3> LineRenderer::WorldPositions() const {
  if (useWorldSpace_) return positions_;
  std::vector<Vector3> out;
  for (auto& p : positions_) out.push_back(transform()->TransformPoint(p));
  return out;
}

Bounds LineRenderer::bounds() const {
  auto ps = WorldPositions();
  if (ps.empty()) return Renderer::bounds();
  // Starts as an empty box on the first point, so the world origin is not drawn in. The wider end
  // then pads the whole box.
  Bounds b(ps[0], Vector3(0));
  for (auto& p : ps) b.Encapsulate(p);
  b.Expand(std::max(startWidth_, endWidth_));
  return b;
}

ENGINE_REGISTER_COMPONENT(LineRenderer, [](auto& t) {
  t.template Base<Renderer>()
      .Field("positions", &LineRenderer::positions_)
      .Field("useWorldSpace", &LineRenderer::useWorldSpace_)
      .Field("loop", &LineRenderer::loop_)
      .Field("startWidth", &LineRenderer::startWidth_)
      .Field("endWidth", &LineRenderer::endWidth_)
      .Field("startColor", &LineRenderer::startColor_)
      .Field("endColor", &LineRenderer::endColor_);
});

}  // namespace engine
