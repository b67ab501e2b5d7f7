/*
 * Keeps a time-limited list of the world positions an object has passed through. Enabling a trail
 * puts it in a live list, and a render-phase system ticks the listed trails with the current time.
 * Each tick drops expired points, then may add the present position.
 */
#include "platform/engine/render/TrailRenderer.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/engine/render/LiveList.h"

namespace engine {

TrailRenderer::~TrailRenderer() { LiveList<TrailRenderer>::Get().Remove(this); }
void TrailRenderer::OnEnable() {
  Renderer::OnEnable();
  LiveList<TrailRenderer>::Get().Add(this);
}
void TrailRenderer::OnDisable() {
  Renderer::OnDisable();
  LiveList<TrailRenderer>::Get().Remove(this);
}

void TrailRenderer::Tick(double now) {
  points_.erase(std::remove_if(points_.begin(), points_.end(), [&](const Point& p) { return now - p.born > time_; }),
                points_.end());
  // Expired points are already gone by now, so a trail that stops emitting still shrinks away.
  if (!emitting_) return;
  Vector3 here = transform()->position();
  // Distance is taken from the last stored point, so slow movement adds up: with a minimum of 0.1
  // and straight steps of 0.04, a point is added on each third tick.
  if (points_.empty() || vec::Distance(points_.back().position, here) >= minVertexDistance_)
    points_.push_back({here, now});
}

void TrailRenderer::TickAll() {
  double now = Time::time();
  for (TrailRenderer* t : LiveList<TrailRenderer>::Get().Snapshot()) t->Tick(now);
}

Bounds TrailRenderer::bounds() const {
  if (points_.empty()) return Renderer::bounds();
  // Points are already in world space, so the box needs no transform.
  Bounds b(points_[0].position, Vector3(0));
  for (auto& p : points_) b.Encapsulate(p.position);
  return b;
}

namespace {
const bool g_system [[maybe_unused]] = Engine::AddSystem(Phase::Render, "trails", [] { TrailRenderer::TickAll(); });
}

ENGINE_REGISTER_COMPONENT(TrailRenderer, [](auto& t) {
  t.template Base<Renderer>()
      .Field("time", &TrailRenderer::time_)
      .Field("startWidth", &TrailRenderer::startWidth_)
      .Field("endWidth", &TrailRenderer::endWidth_)
      .Field("minVertexDistance", &TrailRenderer::minVertexDistance_)
      .Field("colorGradient", &TrailRenderer::colorGradient_)
      .Field("emitting", &TrailRenderer::emitting_);
});

}  // namespace engine
