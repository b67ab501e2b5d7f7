#pragma once
// Finishes the render test scene the way game code would: the lens camera draws once, on demand,
// into a render texture that becomes the lens material's main texture (as the scope does), and
// two images become sliced and filled.
#include <memory>

namespace engine {
class Camera;
class RenderTexture;
}  // namespace engine

namespace rendertest {

class SceneRig {
 public:
  SceneRig();
  ~SceneRig();
  /// False when the scene lacks one of the objects.
  bool Wire(int size = 256);
  engine::Camera* camera() const { return camera_; }
  engine::RenderTexture* texture() const { return texture_.get(); }

 private:
  std::unique_ptr<engine::RenderTexture> texture_;
  engine::Camera* camera_ = nullptr;
};

}  // namespace rendertest
