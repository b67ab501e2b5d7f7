#pragma once
// A real window for screenshot tests and render benchmarks (run under XvfbDisplay): opened at the
// reference size without sound, made the engine's backend, and dropped again when it goes.
#include <memory>
#include <string>

namespace engine {
class Camera;
class SdlGlBackend;
namespace testing {
class Harness;
}
}  // namespace engine

namespace rendertest {

class TestWindow {
 public:
  /// The suite's private X server (see XvfbDisplay), shared by every window of the program.
  static bool StartDisplay(std::string& error);
  static void StopDisplay();

  TestWindow() = default;
  ~TestWindow() { Close(); }
  TestWindow(const TestWindow&) = delete;
  TestWindow& operator=(const TestWindow&) = delete;

  /// Opens the window and hands it to the engine; false (and `error`) when it cannot.
  bool Open(std::string& error, int width = 750, int height = 1334);
  /// Takes the window back from the engine (nothing when it is not open).
  void Close();
  bool open() const { return window_ != nullptr; }
  engine::SdlGlBackend* operator->() const { return window_; }
  engine::SdlGlBackend& operator*() const { return *window_; }

  /// Writes the last frame to `file` under the build folder's test-output/ (folders made as needed).
  bool Screenshot(const std::string& file) const;
  /// Where `file` goes under test-output/.
  static std::string OutputPath(const std::string& file);

 private:
  engine::SdlGlBackend* window_ = nullptr;  // owned by the engine while open
};

/// The median cost of one engine step: the clock's, the process's processor time (the software
/// renderer's threads included), which a loaded machine disturbs less, and the calling (main)
/// thread's own processor time: what it spends submitting before the rasteriser threads take over.
struct FrameCost {
  double wallMs = 0, cpuMs = 0, mainMs = 0;
};
/// Steps `warm` frames (uploads and caches warm), then measures `frames` more.
FrameCost MedianFrame(engine::testing::Harness& h, int frames, int warm = 20);

/// Where a frame's drawing goes, when LONGSHOT_BENCH_PASSES is set: each camera's pass and the
/// canvases drawn one at a time, each waited for, as the median of `frames` frames (clock, processor
/// time and the main thread's processor time), printed with `label`.
void PrintPassCosts(engine::SdlGlBackend& window, const char* label, int frames = 40);

/// The primitives one camera's pass sends to the rasteriser (what it submits, drawn or not).
long CameraPassPrimitives(engine::SdlGlBackend& window, engine::Camera& camera);

}  // namespace rendertest
