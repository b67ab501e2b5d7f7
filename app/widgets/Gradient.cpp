/*
 * Recolours vertices by position. It finds the lowest and highest coordinate along the chosen
 * axis, maps each vertex to a fraction between them and samples _effectGradient there; the blend
 * mode decides how the sample meets the existing colour.
 */
#include "app/widgets/Gradient.h"

#include <algorithm>

#include "platform/engine/Reflection.h"
#include "platform/engine/ui/VertexHelper.h"

ENGINE_REGISTER_ENUM(Gradient::TypeGradient, {{"Horizontal", 0}, {"Vertical", 1}});
ENGINE_REGISTER_ENUM(Gradient::Blend, {{"Override", 0}, {"Add", 1}, {"Multiply", 2}});
ENGINE_REGISTER_COMPONENT(Gradient, [](auto& t) {
  t.template Base<engine::Component>()
      .Field("_gradientType", &Gradient::_gradientType)
      .Field("_blendMode", &Gradient::_blendMode)
      .Field("_offset", &Gradient::_offset)
      .Field("_effectGradient", &Gradient::_effectGradient);
});

void Gradient::ModifyMesh(engine::ui::VertexHelper& mesh) {
  // The empty check must come first: minmax_element on an empty range returns the end iterator,
  // which is dereferenced below.
  if (!isActiveAndEnabled() || mesh.currentVertCount() == 0) return;
  auto& vertices = mesh.vertices();
  auto coordinate = [this](const engine::ui::UIVertex& v) {
    return _gradientType == TypeGradient::Horizontal ? v.position.x : v.position.y;
  };
  auto [lo, hi] = std::minmax_element(vertices.begin(), vertices.end(), [&](const auto& a, const auto& b) {
    return coordinate(a) < coordinate(b);
  });
  float min = coordinate(*lo), span = coordinate(*hi) - min;
  // With x running from -50 to 150, a vertex at 0 gets 0.25, and an _offset of 0.1 shifts its
  // sample to 0.15.
  for (auto& v : vertices) {
    // A mesh with no extent in the gradient's direction takes the gradient's start.
    float t = (span > 0 ? (coordinate(v) - min) / span : 0.f) - _offset;
    engine::Color g = _effectGradient.Evaluate(t);
    switch (_blendMode) {
      case Blend::Override: v.color = g; break;
      case Blend::Add: v.color = v.color + g; break;
      case Blend::Multiply: v.color = v.color * g; break;
    }
  }
}
