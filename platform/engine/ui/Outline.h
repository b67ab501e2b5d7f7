#pragma once
// A shadow in the four diagonal directions, drawn behind the graphic.
#include "platform/engine/ui/Shadow.h"

namespace engine::ui {

class Outline : public Shadow {
 public:
  void ModifyMesh(VertexHelper& mesh) override;
};

}  // namespace engine::ui
