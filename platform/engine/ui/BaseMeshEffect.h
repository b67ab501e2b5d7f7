#pragma once
// A component that edits the mesh of the graphic on its object (shadows, outlines, vertex
// gradients). Effects run in component order after the graphic made its mesh.
#include "platform/engine/Component.h"

namespace engine::ui {

class VertexHelper;

class BaseMeshEffect : public Component {
 public:
  virtual void ModifyMesh(VertexHelper& mesh) = 0;
};

}  // namespace engine::ui
