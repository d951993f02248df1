// Places its children in a grid of equal cells, filled row by row (or column by column) from a
// chosen corner; the column or row count is free (as many as fit) or fixed.
#pragma once

#include "engine/ui/LayoutGroup.h"

namespace dv {

class GridLayoutGroup : public ComponentT<GridLayoutGroup, LayoutGroup> {
public:
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class Axis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    Vector2 cellSize{100.0f, 100.0f};
    Vector2 spacing;
    Corner startCorner = Corner::UpperLeft;
    Axis startAxis = Axis::Horizontal;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2; ///< columns or rows when fixed; at least 1

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override { SetCellsAlongAxis(0); }
    void SetLayoutVertical() override { SetCellsAlongAxis(1); }
    const char* TypeName() const override { return "GridLayoutGroup"; }

protected:
    bool OwnInputChanged() override;

private:
    void SetCellsAlongAxis(int axis);
    int Count() const { return constraintCount < 1 ? 1 : constraintCount; }

    struct Snapshot {
        Vector2 cell, spacing;
        int corner, axis, constraint, count;
        bool operator==(const Snapshot&) const = default;
    };
    Snapshot watched_{};
};

} // namespace dv
