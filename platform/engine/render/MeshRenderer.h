#pragma once
// Draws the mesh of the MeshFilter on the same object.
#include "platform/engine/render/Renderer.h"

namespace engine {

class Mesh;

class MeshRenderer : public Renderer {
 public:
  /// The filter's mesh (nullptr without a filter).
  Mesh* mesh() const;
  Bounds bounds() const override;
};

}  // namespace engine
