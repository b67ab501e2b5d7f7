#pragma once
// A soft ground shadow: a camera on this object draws the casters' silhouettes from above into a
// texture, and the projector on this object lays that texture onto the ground.
#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace engine {
class Camera;
class Projector;
class RenderTexture;
}  // namespace engine

class ProjectorShadow : public engine::Component {
 public:
  ProjectorShadow();
  ~ProjectorShadow() override;

  float mProjectorSize = 23;
  /// Layers whose objects cast the shadow.
  int mLayerCaster = 0;
  /// Layers the shadow is not laid onto.
  int mLayerIgnoreReceiver = 0;

  engine::Ref<engine::Projector> mProjector;
  engine::Ref<engine::Camera> mShadowCam;
  engine::RenderTexture* mShadowRT() const { return mShadowRT_.get(); }

  void Start() override;

 private:
  std::unique_ptr<engine::RenderTexture> mShadowRT_;
};
