#pragma once
// The desktop window: SDL2 with an OpenGL 3.3 core context. The mouse is pointer 0.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"

struct SDL_Window;

namespace engine {

class SdlGlBackend : public Backend {
 public:
  struct Options {
    int width = 450;
    int height = 800;
    /// Writes a PNG of the window after frame `screenshotFrame` when set.
    std::string screenshotFile;
    long screenshotFrame = 0;
    std::string title = "Longshot";
  };
  /// Draws into the current GL context at the given pixel size (3D first, then UI).
  using Renderer = std::function<void(int width, int height)>;

  /// Opens the window; nullptr (and `error`) when there is no display or no GL 3.3.
  static std::unique_ptr<SdlGlBackend> Create(const Options& options, std::string& error);
  ~SdlGlBackend() override;

  bool PollEvents() override;
  void Render() override;
  double Now() override;
  void WaitUntil(double seconds) override;
  bool headless() const override { return false; }
  void Shutdown() override;

  /// Renderers run in the order added, each frame.
  static bool AddRenderer(std::string name, Renderer renderer);
  /// Writes the current back buffer as a PNG; false on failure.
  bool Screenshot(const std::string& file);
  int pixelWidth() const { return pixelWidth_; }
  int pixelHeight() const { return pixelHeight_; }

 private:
  SdlGlBackend() = default;
  void UpdateSize();
  int FingerPointer(long long fingerId, bool create);

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  Options options_;
  int pixelWidth_ = 0, pixelHeight_ = 0;
  float pointScale_ = 1;
  std::vector<long long> fingers_;  // index + 1 is the pointer id of a touch
};

}  // namespace engine
