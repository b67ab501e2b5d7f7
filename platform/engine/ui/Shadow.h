#pragma once
// Draws the graphic's mesh once more behind it, offset and in the effect colour.
#include "platform/engine/Math.h"
#include "platform/engine/ui/BaseMeshEffect.h"

namespace engine::ui {

class Shadow : public BaseMeshEffect {
 public:
  Color effectColor{0, 0, 0, 0.5f};
  Vector2 effectDistance{1, -1};
  /// The copy's alpha is the effect colour's times the vertex's.
  bool useGraphicAlpha = true;

  void ModifyMesh(VertexHelper& mesh) override;

 protected:
  /// Puts a copy of vertices [start, end) under them, moved by (x, y).
  void ApplyShadow(VertexHelper& mesh, int start, int end, float x, float y);
};

}  // namespace engine::ui
