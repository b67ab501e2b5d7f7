#pragma once
// The frame loop. One per process; backends (headless or a window) plug in behind Backend.
//
// Frame order: input and posted completions; pending Start; fixed steps (FixedUpdate, physics,
// contacts); Update; timers (invokes, routines, delayed destroys); tweens; LateUpdate; layout,
// rendering, OnGUI; end of frame (destructions, a requested scene load, stored settings).
#include <functional>
#include <memory>
#include <string>

namespace engine {

/// Points in the frame where libraries above the core add their work.
enum class Phase { Input, Physics, Contacts, Tweens, Layout, Render, EndOfFrame };

/// What a platform gives the frame loop.
class Backend {
 public:
  virtual ~Backend() = default;
  /// Reads window and input events into engine::Input; returns false when the user asked to quit.
  virtual bool PollEvents() { return true; }
  /// Draws the frame (after layout).
  virtual void Render() {}
  /// Seconds on the backend's clock (real time).
  virtual double Now() = 0;
  /// Waits until `seconds` (on Now()) to pace frames.
  virtual void WaitUntil(double /*seconds*/) {}
  virtual bool headless() const = 0;
  /// True when frames advance by a fixed length instead of the real clock (headless runs, tests).
  virtual bool virtualClock() const { return headless(); }
  virtual void Shutdown() {}
  /// Puts text on the system clipboard; false when this backend has none (or it refused).
  virtual bool SetClipboardText(const std::string& /*text*/) { return false; }
  /// Lets the screen saver (and display sleep) come on, or holds it off.
  virtual void SetScreenSaverEnabled(bool /*enabled*/) {}
  /// Resizes the window's drawable area (and makes it full screen or not); false when it cannot.
  virtual bool SetResolution(int /*width*/, int /*height*/, bool /*fullscreen*/) { return false; }
};

class Engine {
 public:
  static Engine& Get();

  /// Registers work for a phase (libraries do this from static initialisers). Returns true.
  static bool AddSystem(Phase phase, std::string name, std::function<void()> fn);
  /// Called once when the engine is reset (libraries drop their per-run state).
  static bool AddResetHook(std::function<void()> fn);
  /// Called when the program quits, after the game's quit hooks (libraries flush what they keep).
  static bool AddQuitHook(std::function<void()> fn);

  void SetBackend(std::unique_ptr<Backend> backend);
  Backend* backend() const { return backend_.get(); }
  /// Loads the first scene now; false if it does not exist.
  bool Start(const std::string& firstScene);

  /// One frame of `unscaledDelta` seconds.
  void Frame(double unscaledDelta);
  /// Virtual clock: `frames` frames of frameLength() each.
  void Step(int frames = 1);
  /// Virtual clock: frames until `seconds` have passed.
  void Advance(double seconds);
  double frameLength() const { return frameLength_; }
  void SetFrameLength(double seconds) { frameLength_ = seconds; }
  /// Real clock: runs until quit (or `maxFrames` frames when > 0), pacing at the target frame rate.
  int Run(long maxFrames = 0);

  /// The app goes to the background (true) or comes back (false).
  void SetPaused(bool paused);
  /// Quit hooks and a last save of the stored settings.
  void Quit();
  /// Destroys everything and forgets all state (tests).
  void Reset();

 private:
  Engine() = default;
  void RunPhase(Phase phase);
  std::unique_ptr<Backend> backend_;
  double frameLength_ = 1.0 / 60.0;
  double accumulator_ = 0;
  bool quitDone_ = false;
};

}  // namespace engine
