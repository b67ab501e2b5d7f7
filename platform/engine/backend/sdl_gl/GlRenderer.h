#pragma once
// The desktop's frame: every enabled camera by depth (render textures first when their cameras
// sit lower), then the canvases. Cameras rendered on demand draw at once into their target.
#include <memory>
#include <string>

namespace engine {
class Camera;
}

namespace engine::gl {

class GlResources;
class SceneRenderer;
class UiRenderer;

class GlRenderer {
 public:
  /// Needs the GL 3.3 context current; nullptr (and `error`) when a program does not build.
  static std::unique_ptr<GlRenderer> Create(std::string& error);
  ~GlRenderer();

  /// Draws a whole frame onto the screen of `width` x `height` pixels.
  void RenderFrame(int width, int height);
  /// Draws one camera now (Camera::Render on demand).
  void RenderCamera(Camera& camera);

  SceneRenderer& scene() { return *scene_; }
  UiRenderer& ui() { return *ui_; }

 private:
  GlRenderer();
  std::unique_ptr<GlResources> resources_;
  std::unique_ptr<SceneRenderer> scene_;
  std::unique_ptr<UiRenderer> ui_;
  int width_ = 0, height_ = 0;
};

}  // namespace engine::gl
