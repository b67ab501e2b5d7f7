/*
 * Holds the settings of a uniform grid and overrides the four layout steps that use them. The
 * getters only read, while the setters also mark the layout dirty, so a field should not be
 * written directly.
 */
#pragma once
// Children in cells of one size, row by row or column by column, with an optional fixed number
// of columns or rows.
#include "platform/engine/ui/LayoutGroup.h"

namespace engine::ui {

class GridLayoutGroup : public LayoutGroup {
 public:
  // The order is significant: the placing code takes the side from the value modulo 2 and the
  // upper or lower edge from the value divided by 2.
  enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
  enum class Axis { Horizontal, Vertical };
  enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

  Vector2 cellSize() const { return cellSize_; }
  void SetCellSize(Vector2 v);
  Vector2 spacing() const { return spacing_; }
  void SetSpacing(Vector2 v);
  Corner startCorner() const { return startCorner_; }
  void SetStartCorner(Corner c);
  Axis startAxis() const { return startAxis_; }
  void SetStartAxis(Axis a);
  Constraint constraint() const { return constraint_; }
  void SetConstraint(Constraint c);
  int constraintCount() const { return constraintCount_; }
  void SetConstraintCount(int n);

  void CalculateLayoutInputHorizontal() override;
  void CalculateLayoutInputVertical() override;
  void SetLayoutHorizontal() override;
  void SetLayoutVertical() override;

 private:
  void SetCellsAlongAxis(int axis);
  Vector2 cellSize_{100, 100};
  Vector2 spacing_{0, 0};
  Corner startCorner_ = Corner::UpperLeft;
  Axis startAxis_ = Axis::Horizontal;
  Constraint constraint_ = Constraint::Flexible;
  // At least 1, which the setter enforces; not used while the constraint is Flexible.
  int constraintCount_ = 2;
};

}  // namespace engine::ui
