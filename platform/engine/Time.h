#pragma once
// Frame time as the game reads it. The frame loop is the only writer.
#include <cstdint>

namespace engine {

class Time {
 public:
  /// Scaled seconds of the current frame (inside a fixed step: the step length).
  static float deltaTime();
  static float unscaledDeltaTime();
  /// Scaled seconds since start-up, at the start of this frame.
  static double time();
  static double unscaledTime();
  /// Seconds since start-up on the frame clock, read now (virtual in tests).
  static double realtimeSinceStartup();
  static float timeScale();
  static void SetTimeScale(float scale);
  /// Length of one fixed step in scaled seconds (0.02 by default).
  static float fixedDeltaTime();
  static void SetFixedDeltaTime(float step);
  /// Scaled time at the current fixed step.
  static double fixedTime();
  /// Frames started since start-up; the first frame is 1.
  static int64_t frameCount();
  /// True while fixed steps run.
  static bool inFixedTimeStep();

  // --- frame loop only ---
  struct State {
    float deltaTime = 0, unscaledDeltaTime = 0, timeScale = 1, fixedDeltaTime = 0.02f;
    double time = 0, unscaledTime = 0, realtime = 0, fixedTime = 0;
    int64_t frameCount = 0;
    bool inFixedStep = false;
    float frameDeltaTime = 0;  // the scaled delta of the frame, kept while fixed steps override it
  };
  static State& state();
  static void Reset();
};

}  // namespace engine
