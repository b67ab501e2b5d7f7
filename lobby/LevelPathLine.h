#pragma once
// The path of the level map drawn as one ribbon through a list of points: a solid band whose width
// wavers a little, as drawn by hand, or a row of dashes along it. The sprite gives the band its
// edges (its middle column is stretched across the width; a dash takes the whole sprite).
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/ui/Image.h"

class LevelPathLine : public engine::ui::Image {
 public:
  /// The path in this element's own space, in order.
  std::vector<engine::Vector2> points;
  float width = 30;
  /// How much the width wavers along the path, as a share of it.
  float wobble = 0;
  /// Dashes of this length with `gap` between them; 0 draws one band.
  float dash = 0;
  float gap = 0;
  /// Length kept clear of dashes at both ends.
  float endClearance = 0;

  void PopulateMesh(engine::ui::VertexHelper& mesh) const override;
};
