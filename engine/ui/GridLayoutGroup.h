// Places its children in a grid of equal cells, filled row by row (or column by column) from a
// chosen corner; the column or row count is free (as many as fit) or fixed.
#pragma once

#include "engine/assets/EnumNames.h"
#include "engine/ui/LayoutGroup.h"

namespace dv {

class GridLayoutGroup : public ComponentT<GridLayoutGroup, LayoutGroup> {
public:
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class Axis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    static void Reflect(TypeBuilder<GridLayoutGroup, Component>& b);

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

DV_ENUM_NAMES(GridLayoutGroup::Corner, {"UpperLeft", GridLayoutGroup::Corner::UpperLeft},
              {"UpperRight", GridLayoutGroup::Corner::UpperRight},
              {"LowerLeft", GridLayoutGroup::Corner::LowerLeft},
              {"LowerRight", GridLayoutGroup::Corner::LowerRight})
DV_ENUM_NAMES(GridLayoutGroup::Axis, {"Horizontal", GridLayoutGroup::Axis::Horizontal},
              {"Vertical", GridLayoutGroup::Axis::Vertical})
DV_ENUM_NAMES(GridLayoutGroup::Constraint, {"Flexible", GridLayoutGroup::Constraint::Flexible},
              {"FixedColumnCount", GridLayoutGroup::Constraint::FixedColumnCount},
              {"FixedRowCount", GridLayoutGroup::Constraint::FixedRowCount})

} // namespace dv
