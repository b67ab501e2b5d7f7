/*
 * Averages the frame rate over windows of real time and passes the formatted value to the label on
 * each update while `Show` is set; clearing it hides the label at the next update.
 */
#include "app/effects/ShowFps.h"

#include <fmt/format.h>

#include "platform/engine/Application.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/Time.h"

void ShowFps::OnEnable() {
  engine::Application::SetTargetFrameRate(60);
  _lastInterval = engine::Time::realtimeSinceStartup();
  _frames = 0;
}

void ShowFps::Update() {
  if (!Show) {
    _label.Hide();
    return;
  }
  ++_frames;
  double now = engine::Time::realtimeSinceStartup();
  if (now > _lastInterval + UpdateInterval) {
    _fps = float(_frames / (now - _lastInterval));
    _frames = 0;
    _lastInterval = now;
  }
  // Runs before the first window has closed too, so the label starts out as FPS:0.00.
  _label.Show(transform(), fmt::format("FPS:{:.2f}", _fps));
}

ENGINE_REGISTER_COMPONENT(ShowFps, [](auto& t) {
  t.template Base<engine::Component>().Field("UpdateInterval", &ShowFps::UpdateInterval).Field("Show", &ShowFps::Show);
});
