/*
 * Averages the frame rate over windows of real time, counting one frame per update while `Show` is
 * set.
 */
#include "app/ShowFps.h"

#include "platform/engine/Application.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/Time.h"

void ShowFps::OnEnable() {
  engine::Application::SetTargetFrameRate(60);
  _lastInterval = engine::Time::realtimeSinceStartup();
  _frames = 0;
}

void ShowFps::Update() {
  if (!Show) return;
  ++_frames;
  double now = engine::Time::realtimeSinceStartup();
  // With an interval of 0.1 s, 7 frames over a measured 0.112 s give 62.5; dividing by the
  // measured span accounts for the overshoot.
  if (now > _lastInterval + UpdateInterval) {
    _fps = float(_frames / (now - _lastInterval));
    _frames = 0;
    _lastInterval = now;
  }
}

ENGINE_REGISTER_COMPONENT(ShowFps, [](auto& t) {
  t.template Base<engine::Component>().Field("UpdateInterval", &ShowFps::UpdateInterval).Field("Show", &ShowFps::Show);
});
