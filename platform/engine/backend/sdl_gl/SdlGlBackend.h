#pragma once
// The desktop window: SDL2 with an OpenGL 3.3 core context, the renderer of the 3D model and the
// UI (see Renderer.md), sound through SDL2_mixer, and input. The mouse is pointer 0. It is built
// as a module the program loads when it opens a window (engine::WindowModule).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/WindowModule.h"

struct SDL_Window;

namespace engine {
namespace gl {
class GlRenderer;
}

class SdlGlBackend : public Backend {
 public:
  using Options = WindowOptions;
  /// Extra drawing into the current GL context at the given pixel size, after the built-in
  /// renderer has drawn the cameras and the canvases.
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
  bool SetClipboardText(const std::string& text) override;
  void SetScreenSaverEnabled(bool enabled) override;
  bool SetResolution(int width, int height, bool fullscreen) override;

  /// Renderers run in the order added, each frame.
  static bool AddRenderer(std::string name, Renderer renderer);
  /// Writes the current back buffer as a PNG; false on failure.
  bool Screenshot(const std::string& file);
  /// The back buffer as RGBA rows, bottom row first (what was drawn since the last swap).
  std::vector<unsigned char> ReadPixels() const;
  /// Draws the current state once more, without showing it, and reads it back (tests, benchmarks).
  std::vector<unsigned char> CaptureFrame();
  /// The built-in renderer of the 3D model and the UI.
  gl::GlRenderer& renderer() { return *renderer_; }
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
  std::unique_ptr<gl::GlRenderer> renderer_;
  bool audioInstalled_ = false;
};

}  // namespace engine
