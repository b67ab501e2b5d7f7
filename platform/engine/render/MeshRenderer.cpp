/*
 * Supplies the mesh and world-space box of a renderer by asking the MeshFilter on the same object
 * at each call, so a mesh changed there shows at once.
 */
#include "platform/engine/render/MeshRenderer.h"

#include "platform/engine/Reflection.h"
#include "platform/engine/Transform.h"
#include "platform/engine/render/MeshFilter.h"

namespace engine {

Mesh* MeshRenderer::mesh() const {
  MeshFilter* f = GetComponent<MeshFilter>();
  return f ? f->sharedMesh() : nullptr;
}

Bounds MeshRenderer::bounds() const {
  Mesh* m = mesh();
  if (!m) return Renderer::bounds();
  return m->bounds().Transformed(transform()->localToWorldMatrix());
}

ENGINE_REGISTER_COMPONENT(MeshRenderer, [](auto& t) { t.template Base<Renderer>(); });

}  // namespace engine
