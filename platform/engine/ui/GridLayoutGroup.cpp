/*
 * Arranges children in a grid of equal cells and reports how much room that grid wants. Each
 * setter stores its value and marks the layout dirty, so the work happens in the layout steps. The
 * two calculate steps turn the child count into columns and rows, and the two set steps first size
 * the children and then place them. The order matters: the row count of a flexible grid reads the
 * rectangle's current width, so the horizontal steps have to be finished before the vertical ones.
 */
#include "platform/engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/engine/Reflection.h"
#include "platform/engine/ui/RectTransform.h"

namespace engine::ui {

void GridLayoutGroup::SetCellSize(Vector2 v) {
  cellSize_ = v;
  SetDirty();
}
void GridLayoutGroup::SetSpacing(Vector2 v) {
  spacing_ = v;
  SetDirty();
}
void GridLayoutGroup::SetStartCorner(Corner c) {
  startCorner_ = c;
  SetDirty();
}
void GridLayoutGroup::SetStartAxis(Axis a) {
  startAxis_ = a;
  SetDirty();
}
void GridLayoutGroup::SetConstraint(Constraint c) {
  constraint_ = c;
  SetDirty();
}
void GridLayoutGroup::SetConstraintCount(int n) {
  // The count is a divisor in the row and column sums below, so it must not drop under 1.
  constraintCount_ = std::max(1, n);
  SetDirty();
}

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
  LayoutGroup::CalculateLayoutInputHorizontal();
  const int n = static_cast<int>(rectChildren().size());
  int minColumns = 0, preferredColumns = 0;
  if (constraint_ == Constraint::FixedColumnCount) {
    minColumns = preferredColumns = constraintCount_;
  } else if (constraint_ == Constraint::FixedRowCount) {
    // Integer division rounded up: 7 children in 3 rows give (7 + 2) / 3 = 3 columns.
    minColumns = preferredColumns = (n + constraintCount_ - 1) / constraintCount_;
  } else {
    // A flexible grid can shrink to a single column but prefers a roughly square shape: 7 children
    // give ceil(2.65) = 3 columns.
    minColumns = 1;
    preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
  }
  const float h = static_cast<float>(padding().horizontal());
  // Each column brings one spacing, but there is no gap after the last, so one is taken off. Three
  // columns of 100 with spacing 10 and padding 20 ask for 20 + 330 - 10 = 340. The flexible size
  // of -1 means no opinion.
  SetLayoutInputForAxis(h + (cellSize_.x + spacing_.x) * minColumns - spacing_.x,
                        h + (cellSize_.x + spacing_.x) * preferredColumns - spacing_.x, -1, 0);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
  const int n = static_cast<int>(rectChildren().size());
  int minRows = 0;
  if (constraint_ == Constraint::FixedColumnCount) {
    minRows = (n + constraintCount_ - 1) / constraintCount_;
  } else if (constraint_ == Constraint::FixedRowCount) {
    minRows = constraintCount_;
  } else {
    // Uses the width already given to this group, since the number of columns that fit decides how
    // many rows are needed.
    const float width = rectTransform()->rect().width;
    // One spacing is added to the width because the last column needs no gap after it, and 0.001
    // keeps rounding from losing a column that fits exactly. A width of 320 with cells of 100 and
    // spacing 10 gives 330.001 / 110, so 3 columns.
    const int cellCountX = std::max(
        1, static_cast<int>(std::floor((width - padding().horizontal() + spacing_.x + 0.001f) / (cellSize_.x + spacing_.x))));
    minRows = (n + cellCountX - 1) / cellCountX;
  }
  const float space = padding().vertical() + (cellSize_.y + spacing_.y) * minRows - spacing_.y;
  // Minimum and preferred are equal: once the columns are known, the height is fixed.
  SetLayoutInputForAxis(space, space, -1, 1);
}

void GridLayoutGroup::SetLayoutHorizontal() { SetCellsAlongAxis(0); }
void GridLayoutGroup::SetLayoutVertical() { SetCellsAlongAxis(1); }

// The pass for axis 0 only sets sizes; the pass for axis 1 sets the positions on both axes,
// because a child's column can depend on the number of rows.
void GridLayoutGroup::SetCellsAlongAxis(int axis) {
  const auto& children = rectChildren();
  const int n = static_cast<int>(children.size());
  if (axis == 0) {
    // Sizes first; positions once both axes are known.
    for (RectTransform* child : children) {
      // With both anchors at the parent's upper left corner the size delta is the child's real
      // size, so it can be set straight to the cell size. The comparisons skip setters that would
      // change nothing.
      if (child->anchorMin() != Vector2(0, 1)) child->SetAnchorMin({0, 1});
      if (child->anchorMax() != Vector2(0, 1)) child->SetAnchorMax({0, 1});
      if (child->sizeDelta() != cellSize_) child->SetSizeDelta(cellSize_);
    }
    return;
  }
  const Rect r = rectTransform()->rect();
  int cellCountX = 1, cellCountY = 1;
  if (constraint_ == Constraint::FixedColumnCount) {
    cellCountX = constraintCount_;
    // A partly filled last row still counts: 7 children in 3 columns make 2 full rows and 1 more.
    if (n > cellCountX) cellCountY = n / cellCountX + (n % cellCountX > 0 ? 1 : 0);
  } else if (constraint_ == Constraint::FixedRowCount) {
    cellCountY = constraintCount_;
    if (n > cellCountY) cellCountX = n / cellCountY + (n % cellCountY > 0 ? 1 : 0);
  } else {
    cellCountX = cellSize_.x + spacing_.x <= 0
                     ? INT_MAX
                     : std::max(1, static_cast<int>(std::floor((r.width - padding().horizontal() + spacing_.x + 0.001f) /
                                                               (cellSize_.x + spacing_.x))));
    cellCountY = cellSize_.y + spacing_.y <= 0
                     ? INT_MAX
                     : std::max(1, static_cast<int>(std::floor((r.height - padding().vertical() + spacing_.y + 0.001f) /
                                                               (cellSize_.y + spacing_.y))));
  }
  // Relies on the order of the enum: an odd value is a right corner, and 2 or more is a lower one.
  // LowerRight is 3, so both results are 1.
  const int cornerX = static_cast<int>(startCorner_) % 2;
  const int cornerY = static_cast<int>(startCorner_) / 2;
  int cellsPerMainAxis, actualX, actualY;
  if (startAxis_ == Axis::Horizontal) {
    cellsPerMainAxis = cellCountX;
    // The grid actually used can be smaller than the one that fits. Two children with room for
    // five columns count as two columns, so the block is aligned by its filled part and not by
    // empty cells.
    actualX = std::clamp(cellCountX, 1, std::max(1, n));
    actualY = std::clamp(cellCountY, 1, std::max(1, (n + cellsPerMainAxis - 1) / cellsPerMainAxis));
  } else {
    cellsPerMainAxis = cellCountY;
    actualY = std::clamp(cellCountY, 1, std::max(1, n));
    actualX = std::clamp(cellCountX, 1, std::max(1, (n + cellsPerMainAxis - 1) / cellsPerMainAxis));
  }
  // The size of the used block without padding, with one gap fewer than there are cells on each
  // axis.
  const Vector2 required(actualX * cellSize_.x + (actualX - 1) * spacing_.x,
                         actualY * cellSize_.y + (actualY - 1) * spacing_.y);
  const Vector2 start(GetStartOffset(0, required.x), GetStartOffset(1, required.y));
  for (int i = 0; i < n; ++i) {
    int x, y;
    if (startAxis_ == Axis::Horizontal) {
      // With 3 cells to a row, child 5 lands in column 2 of row 1, both counted from 0. The
      // vertical branch swaps the two results.
      x = i % cellsPerMainAxis;
      y = i / cellsPerMainAxis;
    } else {
      x = i / cellsPerMainAxis;
      y = i % cellsPerMainAxis;
    }
    // Mirrors the index inside the used block: with 3 columns, column 0 becomes 2. Using the count
    // that fits instead would push children outside the block.
    if (cornerX == 1) x = actualX - 1 - x;
    if (cornerY == 1) y = actualY - 1 - y;
    SetChildAlongAxis(children[i], 0, start.x + (cellSize_.x + spacing_.x) * x, cellSize_.x);
    SetChildAlongAxis(children[i], 1, start.y + (cellSize_.y + spacing_.y) * y, cellSize_.y);
  }
}

namespace {
// Loading and cloning both go through the setter, so its clamping and dirty marking also apply to
// values that no code set by hand.
template <class V, class Builder>
void Property(Builder& t, const char* name, V (GridLayoutGroup::*get)() const, void (GridLayoutGroup::*set)(V)) {
  t.Custom(
      name,
      [set](GridLayoutGroup& c, const nlohmann::json& j, LoadContext& ctx) {
        V v{};
        FieldCodec<V>::Read(v, j, ctx);
        (c.*set)(v);
      },
      [get, set](GridLayoutGroup& d, const GridLayoutGroup& s, CloneContext&) { (d.*set)((s.*get)()); });
}
}  // namespace

// These numbers must stay equal to the enum's own values, which the corner arithmetic above
// depends on.
ENGINE_REGISTER_ENUM(GridLayoutGroup::Corner, {{"UpperLeft", 0}, {"UpperRight", 1}, {"LowerLeft", 2}, {"LowerRight", 3}});
ENGINE_REGISTER_ENUM(GridLayoutGroup::Axis, {{"Horizontal", 0}, {"Vertical", 1}});
ENGINE_REGISTER_ENUM(GridLayoutGroup::Constraint, {{"Flexible", 0}, {"FixedColumnCount", 1}, {"FixedRowCount", 2}});
ENGINE_REGISTER_COMPONENT(GridLayoutGroup, [](auto& t) {
  t.template Base<LayoutGroup>();
  using G = GridLayoutGroup;
  Property<Vector2>(t, "cellSize", &G::cellSize, &G::SetCellSize);
  Property<Vector2>(t, "spacing", &G::spacing, &G::SetSpacing);
  Property<G::Corner>(t, "startCorner", &G::startCorner, &G::SetStartCorner);
  Property<G::Axis>(t, "startAxis", &G::startAxis, &G::SetStartAxis);
  Property<G::Constraint>(t, "constraint", &G::constraint, &G::SetConstraint);
  Property<int>(t, "constraintCount", &G::constraintCount, &G::SetConstraintCount);
});

}  // namespace engine::ui
