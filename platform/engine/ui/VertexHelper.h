#pragma once
// The vertices and triangles a graphic draws, in its local space; mesh effects edit them before
// the renderer takes them.
#include <cstdint>
#include <vector>

#include "platform/engine/Math.h"

namespace engine::ui {

struct UIVertex {
  Vector3 position{0, 0, 0};
  Color color = Color::white();
  Vector2 uv{0, 0};
};

class VertexHelper {
 public:
  int currentVertCount() const { return static_cast<int>(vertices_.size()); }
  int currentIndexCount() const { return static_cast<int>(indices_.size()); }
  void AddVert(const UIVertex& v) { vertices_.push_back(v); }
  void AddTriangle(int a, int b, int c);
  /// Two triangles over four vertices given lower-left, upper-left, upper-right, lower-right.
  void AddQuad(const UIVertex& ll, const UIVertex& ul, const UIVertex& ur, const UIVertex& lr);
  std::vector<UIVertex>& vertices() { return vertices_; }
  const std::vector<UIVertex>& vertices() const { return vertices_; }
  const std::vector<uint32_t>& indices() const { return indices_; }
  void Clear();

 private:
  std::vector<UIVertex> vertices_;
  std::vector<uint32_t> indices_;
};

}  // namespace engine::ui
