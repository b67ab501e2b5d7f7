#pragma once
// A colour gradient across the mesh of the UI graphic on the same object, left to right or
// bottom to top, replacing, adding to or multiplying the vertex colours.
#include "platform/engine/Curve.h"
#include "platform/engine/ui/BaseMeshEffect.h"

class Gradient : public engine::ui::BaseMeshEffect {
 public:
  enum class TypeGradient { Horizontal = 0, Vertical = 1 };
  enum class Blend { Override = 0, Add = 1, Multiply = 2 };

  TypeGradient _gradientType = TypeGradient::Horizontal;
  Blend _blendMode = Blend::Multiply;
  float _offset = 0;
  engine::Gradient _effectGradient{{{engine::Color::black(), 0.f}, {engine::Color::white(), 1.f}},
                                   {{1.f, 0.f}, {1.f, 1.f}}};

  void ModifyMesh(engine::ui::VertexHelper& mesh) override;
};
