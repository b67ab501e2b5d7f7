/*
 * Appends triangles and quads to the vertex and index lists, storing the indices as given, without
 * a range check.
 */
#include "platform/engine/ui/VertexHelper.h"

namespace engine::ui {

void VertexHelper::AddTriangle(int a, int b, int c) {
  indices_.push_back(static_cast<uint32_t>(a));
  indices_.push_back(static_cast<uint32_t>(b));
  indices_.push_back(static_cast<uint32_t>(c));
}

void VertexHelper::AddQuad(const UIVertex& ll, const UIVertex& ul, const UIVertex& ur, const UIVertex& lr) {
  // Taken before the vertices are added: with 4 present, the triangles are 4, 5, 6 and 6, 7, 4.
  const int start = currentVertCount();
  AddVert(ll);
  AddVert(ul);
  AddVert(ur);
  AddVert(lr);
  AddTriangle(start, start + 1, start + 2);
  AddTriangle(start + 2, start + 3, start);
}

void VertexHelper::Clear() {
  vertices_.clear();
  indices_.clear();
}

}  // namespace engine::ui
