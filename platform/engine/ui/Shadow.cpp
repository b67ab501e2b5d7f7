/*
 * Rebuilds a mesh with a recoloured, shifted copy of some vertices ahead of the originals.
 * ModifyMesh passes the whole mesh, while ApplyShadow accepts any vertex range.
 */
#include "platform/engine/ui/Shadow.h"

#include <vector>

#include "platform/engine/Reflection.h"
#include "platform/engine/ui/VertexHelper.h"

namespace engine::ui {

void Shadow::ApplyShadow(VertexHelper& mesh, int start, int end, float x, float y) {
  // Copies go first in the vertex list and their triangles first in the index list, so they are
  // drawn underneath the original.
  std::vector<UIVertex> vertices = mesh.vertices();
  // Both lists are copied before Clear empties the mesh they come from.
  std::vector<uint32_t> indices = mesh.indices();
  std::vector<UIVertex> copies;
  for (int i = start; i < end; ++i) {
    UIVertex v = vertices[i];
    v.position += Vector3(x, y, 0);
    Color c = effectColor;
    // An effect alpha of 0.5 on a vertex of alpha 0.8 gives 0.4, so the shadow fades with the
    // graphic.
    if (useGraphicAlpha) c.a *= v.color.a;
    v.color = c;
    copies.push_back(v);
  }
  const uint32_t shift = static_cast<uint32_t>(copies.size());
  mesh.Clear();
  for (const UIVertex& v : copies) mesh.AddVert(v);
  for (const UIVertex& v : vertices) mesh.AddVert(v);
  std::vector<uint32_t> shadowIndices;
  for (size_t k = 0; k + 2 < indices.size(); k += 3) {
    bool inside = true;
    // A triangle gets a shadow only if all three corners lie in the range, since other corners
    // have no copy.
    for (size_t j = 0; j < 3; ++j) inside = inside && indices[k + j] >= static_cast<uint32_t>(start) && indices[k + j] < static_cast<uint32_t>(end);
    if (inside) {
      mesh.AddTriangle(static_cast<int>(indices[k] - start), static_cast<int>(indices[k + 1] - start),
                       static_cast<int>(indices[k + 2] - start));
    }
  }
  for (size_t k = 0; k + 2 < indices.size(); k += 3) {
    // The originals now follow the copies. For one quad, the copy uses vertices 0 to 3 and
    // triangle 0, 1, 2 becomes 4, 5, 6.
    mesh.AddTriangle(static_cast<int>(indices[k] + shift), static_cast<int>(indices[k + 1] + shift),
                     static_cast<int>(indices[k + 2] + shift));
  }
}

void Shadow::ModifyMesh(VertexHelper& mesh) {
  if (!isActiveAndEnabled()) return;
  ApplyShadow(mesh, 0, mesh.currentVertCount(), effectDistance.x, effectDistance.y);
}

ENGINE_REGISTER_COMPONENT(Shadow, [](auto& t) {
  t.Field("effectColor", &Shadow::effectColor)
      .Field("effectDistance", &Shadow::effectDistance)
      .Field("useGraphicAlpha", &Shadow::useGraphicAlpha);
});

}  // namespace engine::ui
