/*
 * Drives the game one frame at a time: Frame moves the clocks forward, then calls input, world,
 * scheduler and registered systems in a fixed order. Run feeds it real or fixed time steps until
 * quit, while Step and Advance feed it the fixed frame length. Systems and hooks sit in
 * process-wide lists outside the Engine object, so Reset clears per-run state and keeps the
 * registrations.
 */
#include "platform/engine/Engine.h"

#include <algorithm>
#include <vector>

#include "platform/engine/Application.h"
#include "platform/engine/DateTime.h"
#include "platform/engine/HookGuard.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/MainThread.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Scheduler.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"

namespace engine {
namespace {
struct System {
  Phase phase;
  std::string name;
  std::function<void()> fn;
};
// Built on first use, so static initialisers in other source files can register whatever order
// they run in.
std::vector<System>& Systems() {
  static std::vector<System> s;
  return s;
}
std::vector<std::function<void()>>& ResetHooks() {
  static std::vector<std::function<void()>> h;
  return h;
}
std::vector<std::function<void()>>& QuitHooks() {
  static std::vector<std::function<void()>> h;
  return h;
}
// Limits the game time a stall can add: at time scale 1 and a 0.02 s fixed step, a 2 s frame runs
// about 16 steps instead of 100.
constexpr double kMaximumDeltaTime = 1.0 / 3.0;
}  // namespace

Engine& Engine::Get() {
  static Engine e;
  return e;
}

bool Engine::AddSystem(Phase phase, std::string name, std::function<void()> fn) {
  Systems().push_back({phase, std::move(name), std::move(fn)});
  return true;
}
bool Engine::AddResetHook(std::function<void()> fn) {
  ResetHooks().push_back(std::move(fn));
  return true;
}
bool Engine::AddQuitHook(std::function<void()> fn) {
  QuitHooks().push_back(std::move(fn));
  return true;
}

void Engine::SetBackend(std::unique_ptr<Backend> backend) {
  backend_ = std::move(backend);
  if (backend_) Screen::ApplyTo(*backend_);
}

bool Engine::Start(const std::string& firstScene) { return SceneManager::LoadNow(firstScene); }

void Engine::RunPhase(Phase phase) {
  for (auto& s : Systems())
    if (s.phase == phase) GuardCall(s.name, s.fn);
}

void Engine::Frame(double dt) {
  Time::State& t = Time::state();
  World& world = World::Get();
  t.frameCount++;
  t.unscaledDeltaTime = float(dt);
  // The cap comes before the scale, so timeScale 2 allows up to 2/3 s per frame; unscaledTime
  // takes dt uncapped.
  double scaled = std::min(dt, kMaximumDeltaTime) * t.timeScale;
  t.deltaTime = float(scaled);
  t.frameDeltaTime = t.deltaTime;
  t.time += scaled;
  t.unscaledTime += dt;
  if (!backend_ || backend_->virtualClock()) t.realtime += dt;
  else t.realtime = backend_->Now();
  Clock::Advance(dt);

  // 1. input and completions from other threads
  if (backend_ && !backend_->PollEvents()) Application::Quit();
  Input::BeginFrame();
  RunPhase(Phase::Input);
  MainThread::Drain();
  // 2. Start
  world.RunPendingStarts();
  // 3. fixed steps
  accumulator_ += scaled;
  // Read once, so a change made during a step counts from the next frame. It must be above zero
  // for the loop to end.
  double step = t.fixedDeltaTime;
  // The slack runs a step that rounding left a hair short, so the accumulator can end slightly
  // below zero.
  while (accumulator_ + 1e-9 >= step) {
    accumulator_ -= step;
    t.fixedTime += step;
    t.inFixedStep = true;
    // Code run inside the step reads the step length as deltaTime; the frame's value is put back
    // afterwards.
    t.deltaTime = float(step);
    world.RunFixedUpdate();
    RunPhase(Phase::Physics);
    RunPhase(Phase::Contacts);
    t.inFixedStep = false;
    t.deltaTime = t.frameDeltaTime;
  }
  t.fixedTime = std::max(t.fixedTime, t.time - accumulator_);
  // 4. Update
  world.RunUpdate();
  // 5. timers
  Scheduler::Get().RunTimers();
  world.PromoteDueDestroys(t.time);
  // 6. tweens
  RunPhase(Phase::Tweens);
  // 7. LateUpdate
  world.RunLateUpdate();
  // 8. layout, rendering, OnGUI
  RunPhase(Phase::Layout);
  RunPhase(Phase::Render);
  if (backend_) backend_->Render();
  world.RunOnGUI();
  // 9. end of frame
  world.ProcessDestroys();
  SceneManager::ProcessPending();
  RunPhase(Phase::EndOfFrame);
  Prefs::Save();
}

void Engine::Step(int frames) {
  for (int i = 0; i < frames && !Application::quitRequested(); ++i) Frame(frameLength_);
}

void Engine::Advance(double seconds) {
  // Sixty frames of 1/60 s can sum to just under 1 s; the slack avoids a 61st.
  double target = Time::unscaledTime() + seconds - 1e-9;
  while (Time::unscaledTime() < target && !Application::quitRequested()) Frame(frameLength_);
}

int Engine::Run(long maxFrames) {
  if (!backend_) return 1;
  double last = backend_->Now();
  long frames = 0;
  while (!Application::quitRequested() && (maxFrames <= 0 || frames < maxFrames)) {
    double now = backend_->Now();
    bool fixedStep = backend_->virtualClock();
    // A clock that steps back gives a zero-length frame instead of negative time.
    double dt = fixedStep ? frameLength_ : std::max(0.0, now - last);
    last = now;
    Frame(dt);
    ++frames;
    int fps = Application::targetFrameRate();
    // The deadline counts from the frame's start: at 50 fps, 5 ms of work leaves a 15 ms wait.
    if (!fixedStep && fps > 0) backend_->WaitUntil(now + 1.0 / fps);
  }
  Quit();
  return 0;
}

void Engine::SetPaused(bool paused) {
  if (Application::isPaused() == paused) return;
  Application::SetPausedFlag(paused);
  World::Get().BroadcastApplicationPause(paused);
  if (paused) {
    Prefs::Flush();
    Application::FlushDeviceId();
  }
}

void Engine::Quit() {
  if (quitDone_) return;
  // Set before the hooks run, so a hook that calls Quit again returns at once.
  quitDone_ = true;
  World::Get().BroadcastApplicationQuit();
  for (auto& h : QuitHooks()) GuardCall("quit hook", h);
  Prefs::Flush();
  Application::FlushDeviceId();
  if (backend_) backend_->Shutdown();
}

void Engine::Reset() {
  Prefs::Save();
  Scheduler::Get().Clear();
  World::Get().Clear();
  // Cleared a second time in case tearing down the world scheduled new work.
  Scheduler::Get().Clear();
  SceneManager::Reset();
  Resources::ClearCache();
  MainThread::Clear();
  Input::Reset();
  Time::Reset();
  Prefs::Reload();
  for (auto& h : ResetHooks()) GuardCall("reset hook", h);
  Application::ClearQuitRequest();
  Application::SetPausedFlag(false);
  accumulator_ = 0;
  quitDone_ = false;
}

}  // namespace engine
