/*
 * Walks enabled followers along their paths once a frame: OnEnable puts each in a shared list, a
 * system in the Tweens phase steps the list, and Step turns elapsed time into distance, wraps it
 * and lets Place write the transform. The distance is the walk's only stored position; percent and
 * world position are derived from it. The first placement uses startPercent, in Start or the first
 * Step, unless SetPercent has already placed the object.
 */
#include "platform/spline/SplineFollower.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/spline/SplinePath.h"

namespace spline {
namespace {
std::vector<SplineFollower*>& Followers() {
  static std::vector<SplineFollower*> v;
  return v;
}
// Followers move with the tweens, after Update and the timers of the frame.
const bool g_system [[maybe_unused]] = engine::Engine::AddSystem(engine::Phase::Tweens, "spline", [] {
  float dt = engine::Time::deltaTime();
  // The pass runs over a copy and looks each pointer up in the live list before using it, so a
  // follower disabled or destroyed by an earlier step is skipped, not called through a dead
  // pointer.
  std::vector<SplineFollower*> now = Followers();
  for (SplineFollower* f : now)
    if (std::find(Followers().begin(), Followers().end(), f) != Followers().end()) f->Step(dt);
});
}  // namespace

SplineFollower::~SplineFollower() { OnDisable(); }

void SplineFollower::Pause(float seconds) { pauseLeft_ = std::max(0.f, seconds); }
void SplineFollower::Resume() { pauseLeft_ = 0; }
void SplineFollower::Stop() {
  stopped_ = true;
  follow = false;
}

float SplineFollower::percent() const {
  float len = spline ? spline->length() : 0.f;
  return len > 0 ? distance_ / len : 0.f;
}

void SplineFollower::SetPercent(float p) {
  distance_ = spline ? std::clamp(p, 0.f, 1.f) * spline->length() : 0.f;
  Place();
}

void SplineFollower::Place() {
  if (!spline) return;
  transform()->SetPosition(spline->PositionAtDistance(distance_));
  if (faceDirection) {
    // On a ping-pong's way back direction_ is -1, so the object faces where it is heading. A zero
    // direction keeps the old rotation.
    engine::Vector3 dir = spline->DirectionAtDistance(distance_) * direction_;
    if (glm::length(dir) > 0) transform()->SetRotation(engine::quat::LookRotation(dir));
  }
  placed_ = true;
}

void SplineFollower::Step(float dt) {
  if (!spline) return;
  // Comes before the stop and follow checks, so a still follower is placed on its path too.
  if (!placed_) SetPercent(startPercent);
  if (stopped_ || !follow) return;
  if (pauseLeft_ > 0) {
    pauseLeft_ -= dt;
    if (pauseLeft_ > 0) return;
    // With 0.01 s of hold left and a step of 0.03 s, pauseLeft_ becomes -0.02 and the walk gets
    // 0.02 s.
    dt = -pauseLeft_;  // the rest of the frame walks on
    pauseLeft_ = 0;
  }
  float len = spline->length();
  // A zero length would divide by zero in Loop and reflect without end in PingPong.
  if (len <= 0) return;
  distance_ += direction_ * followSpeed * dt;
  switch (wrapMode) {
    case WrapMode::Clamp: distance_ = std::clamp(distance_, 0.f, len); break;
    // floor rounds down for negative distances as well: on a path of 10, 23 becomes 3 and -2
    // becomes 8.
    case WrapMode::Loop: distance_ = distance_ - std::floor(distance_ / len) * len; break;
    case WrapMode::PingPong:
      // Reflect off either end as often as the step asks.
      while (distance_ > len || distance_ < 0) {
        // On a path of 10, a distance of 23 reflects to -3 and then to 3, flipping direction_
        // twice.
        if (distance_ > len) distance_ = 2 * len - distance_;
        else distance_ = -distance_;
        direction_ = -direction_;
      }
      break;
  }
  Place();
}

void SplineFollower::Start() {
  if (!placed_) SetPercent(startPercent);
}

void SplineFollower::OnEnable() {
  if (!listed_) Followers().push_back(this);
  listed_ = true;
}

void SplineFollower::OnDisable() {
  if (!listed_) return;
  auto& v = Followers();
  v.erase(std::remove(v.begin(), v.end(), this), v.end());
  listed_ = false;
}

void SplineFollower::OnDestroy() { OnDisable(); }

ENGINE_REGISTER_ENUM(WrapMode, {{"Clamp", int(WrapMode::Clamp)},
                                {"Loop", int(WrapMode::Loop)},
                                {"PingPong", int(WrapMode::PingPong)}});
ENGINE_REGISTER_COMPONENT_AS(SplineFollower, "SplineFollower", [](auto& t) {
  t.template Base<engine::Component>()
      .Field("spline", &SplineFollower::spline)
      .Field("followSpeed", &SplineFollower::followSpeed)
      .Field("wrapMode", &SplineFollower::wrapMode)
      .Field("startPercent", &SplineFollower::startPercent)
      .Field("follow", &SplineFollower::follow)
      .Field("faceDirection", &SplineFollower::faceDirection)
      .Method("Resume", &SplineFollower::Resume)
      .Method("Stop", &SplineFollower::Stop)
      .Method("Pause", &SplineFollower::Pause);
});

}  // namespace spline
