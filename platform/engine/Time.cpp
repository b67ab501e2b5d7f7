/*
 * Holds the clock values in one shared State that the frame loop fills through state(); the
 * getters only read it.
 */
#include "platform/engine/Time.h"

namespace engine {

Time::State& Time::state() {
  static State s;
  return s;
}
// Puts back the time scale and the fixed step too, not just the clocks.
void Time::Reset() { state() = State{}; }

float Time::deltaTime() { return state().deltaTime; }
float Time::unscaledDeltaTime() { return state().unscaledDeltaTime; }
// Inside fixed steps callers see the time of the step instead of the frame's.
double Time::time() { return state().inFixedStep ? state().fixedTime : state().time; }
double Time::unscaledTime() { return state().unscaledTime; }
double Time::realtimeSinceStartup() { return state().realtime; }
float Time::timeScale() { return state().timeScale; }
// Negative scales become 0, so scaled time can pause but not run backwards.
void Time::SetTimeScale(float scale) { state().timeScale = scale < 0 ? 0 : scale; }
float Time::fixedDeltaTime() { return state().fixedDeltaTime; }
// Keeps the step above zero: 0 or a negative value is stored as 0.0001.
void Time::SetFixedDeltaTime(float step) { state().fixedDeltaTime = step > 0.0001f ? step : 0.0001f; }
double Time::fixedTime() { return state().fixedTime; }
int64_t Time::frameCount() { return state().frameCount; }
bool Time::inFixedTimeStep() { return state().inFixedStep; }

}  // namespace engine
