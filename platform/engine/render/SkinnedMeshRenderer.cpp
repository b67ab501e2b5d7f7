#include "platform/engine/render/SkinnedMeshRenderer.h"

#include "platform/engine/Reflection.h"
#include "platform/engine/Transform.h"
#include "platform/engine/render/Mesh.h"

namespace engine {

Bounds SkinnedMeshRenderer::bounds() const {
  if (!mesh_) return Renderer::bounds();
  Transform* t = rootBone_ ? rootBone_.get() : transform();
  return mesh_->bounds().Transformed(t->localToWorldMatrix());
}

ENGINE_REGISTER_COMPONENT(SkinnedMeshRenderer, [](auto& t) {
  t.template Base<Renderer>()
      .Field("mesh", &SkinnedMeshRenderer::mesh_)
      .Field("bones", &SkinnedMeshRenderer::bones_)
      .Field("rootBone", &SkinnedMeshRenderer::rootBone_);
});

}  // namespace engine
