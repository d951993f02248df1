/*
 * Works out how much room a grid of equal cells needs, then sizes and places the children in it.
 * The order of passes matters: the horizontal calculation runs the base class step first, the
 * vertical one may read the width this object was given, and placing needs both final dimensions.
 * Row and column counts are worked out again when placing, from the actual rectangle, so they can
 * differ from the preferred ones.
 */
#include "engine/ui/GridLayoutGroup.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace dv {

void GridLayoutGroup::Reflect(TypeBuilder<GridLayoutGroup, Component>& b) {
    b.Inherit<LayoutGroup>()
        .Field("cellSize", &GridLayoutGroup::cellSize)
        .Field("spacing", &GridLayoutGroup::spacing)
        .Field("startCorner", &GridLayoutGroup::startCorner)
        .Field("startAxis", &GridLayoutGroup::startAxis)
        .Field("constraint", &GridLayoutGroup::constraint)
        .Field("constraintCount", &GridLayoutGroup::constraintCount);
}

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    const int n = int(rectChildren_.size());
    int minColumns = 0, preferredColumns = 0;
    if (constraint == Constraint::FixedColumnCount) {
        minColumns = preferredColumns = Count();
    } else if (constraint == Constraint::FixedRowCount) {
        // Taking off 0.001 keeps a rounding error in an exact division from adding a column. Seven
        // children in 3 rows give 2.333, so 3 columns.
        minColumns = preferredColumns = int(std::ceil(float(n) / float(Count()) - 0.001f));
    } else {
        // A flexible grid can shrink to one column but prefers a roughly square shape: 10 children
        // give a root of 3.16, so 4 columns.
        minColumns = 1;
        preferredColumns = int(std::ceil(std::sqrt(float(n))));
    }
    const float pad = float(padding.Horizontal());
    // A gap is counted with every column and the one after the last is taken off: 3 columns of 100
    // with spacing 10 need 330 - 10 = 320 plus padding.
    SetLayoutInputForAxis(pad + (cellSize.x + spacing.x) * float(minColumns) - spacing.x,
                          pad + (cellSize.x + spacing.x) * float(preferredColumns) - spacing.x, -1, 0);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
    const int n = int(rectChildren_.size());
    int minRows = 0;
    if (constraint == Constraint::FixedColumnCount) {
        minRows = int(std::ceil(float(n) / float(Count()) - 0.001f));
    } else if (constraint == Constraint::FixedRowCount) {
        minRows = Count();
    } else {
        // The height depends on how many columns fit the current width. Adding one spacing makes
        // up for the last column having no gap: at width 320 without padding, cells of 100 and
        // spacing 10 give 330 / 110 = 3 columns, so 7 children need 3 rows. The 0.001 keeps an
        // exact fit from rounding down.
        RectTransform* own = OwnRect();
        const float width = own ? own->GetRect().width : 0;
        const int cellCountX =
            std::max(1, int(std::floor((width - float(padding.Horizontal()) + spacing.x + 0.001f) /
                                       (cellSize.x + spacing.x))));
        minRows = int(std::ceil(float(n) / float(cellCountX)));
    }
    const float minSpace = float(padding.Vertical()) + (cellSize.y + spacing.y) * float(minRows) - spacing.y;
    SetLayoutInputForAxis(minSpace, minSpace, -1, 1);
}

void GridLayoutGroup::SetCellsAlongAxis(int axis) {
    // Sizes are set on the horizontal pass, positions on the vertical one, when both widths and
    // heights are final.
    if (axis == 0) {
        for (const Child& c : rectChildren_) {
            c.rect->SetAnchors(Vector2::up(), Vector2::up());
            c.rect->SetSizeDelta(cellSize);
        }
        return;
    }
    RectTransform* own = OwnRect();
    if (!own) return;
    const int n = int(rectChildren_.size());
    const float width = own->GetRect().width, height = own->GetRect().height;
    int cellCountX = 1, cellCountY = 1;
    if (constraint == Constraint::FixedColumnCount) {
        cellCountX = Count();
        // Integer division rounded up: 7 children in 3 columns make 2 full rows and one more.
        if (n > cellCountX) cellCountY = n / cellCountX + (n % cellCountX > 0 ? 1 : 0);
    } else if (constraint == Constraint::FixedRowCount) {
        cellCountY = Count();
        if (n > cellCountY) cellCountX = n / cellCountY + (n % cellCountY > 0 ? 1 : 0);
    } else {
        auto fit = [](float space, float pad, float cell, float gap) {
            // Cells that take no room would mean dividing by zero or a negative count. The count
            // is unlimited instead, and the clamps below bring it down to what the children use.
            if (cell + gap <= 0) return INT_MAX;
            return std::max(1, int(std::floor((space - pad + gap + 0.001f) / (cell + gap))));
        };
        cellCountX = fit(width, float(padding.Horizontal()), cellSize.x, spacing.x);
        cellCountY = fit(height, float(padding.Vertical()), cellSize.y, spacing.y);
    }
    // This relies on the order of the Corner values: odd ones are on the right, and the last two
    // are at the bottom.
    const int cornerX = int(startCorner) % 2;
    const int cornerY = int(startCorner) / 2;
    int cellsPerMainAxis, actualX, actualY;
    // At least 1, so that the upper bound of the clamps is not below the lower one when there are
    // no children.
    const int clampN = std::max(1, n);
    if (startAxis == Axis::Horizontal) {
        cellsPerMainAxis = cellCountX;
        // Counts the columns and rows really used, so that the block is aligned by its true size:
        // 2 children where 5 columns fit make a block 2 wide and 1 high.
        actualX = std::clamp(cellCountX, 1, clampN);
        actualY = std::clamp(cellCountY, 1, std::max(1, int(std::ceil(float(n) / float(cellsPerMainAxis)))));
    } else {
        cellsPerMainAxis = cellCountY;
        actualY = std::clamp(cellCountY, 1, clampN);
        actualX = std::clamp(cellCountX, 1, std::max(1, int(std::ceil(float(n) / float(cellsPerMainAxis)))));
    }
    const float requiredX = float(actualX) * cellSize.x + float(actualX - 1) * spacing.x;
    const float requiredY = float(actualY) * cellSize.y + float(actualY - 1) * spacing.y;
    const float startX = GetStartOffset(0, requiredX), startY = GetStartOffset(1, requiredY);
    for (int i = 0; i < n; ++i) {
        int px, py;
        if (startAxis == Axis::Horizontal) {
            // With 3 cells to a row, child 4 lands in column 1, row 1; the vertical axis swaps the
            // two roles.
            px = i % cellsPerMainAxis;
            py = i / cellsPerMainAxis;
        } else {
            px = i / cellsPerMainAxis;
            py = i % cellsPerMainAxis;
        }
        // Mirroring within the used cells makes filling start at the chosen corner. With 3 columns
        // from the right, column 0 becomes 2, so an incomplete last row stays on the right.
        if (cornerX == 1) px = actualX - 1 - px;
        if (cornerY == 1) py = actualY - 1 - py;
        RectTransform& r = *rectChildren_[size_t(i)].rect;
        SetChildAlongAxis(r, 0, startX + (cellSize.x + spacing.x) * float(px), cellSize.x);
        SetChildAlongAxis(r, 1, startY + (cellSize.y + spacing.y) * float(py), cellSize.y);
    }
}

// Compares the settings with those of the previous call and stores them, so a change is reported
// once. A new field that affects the layout must be added to Snapshot as well, or editing it goes
// unnoticed here.
bool GridLayoutGroup::OwnInputChanged() {
    const Snapshot now{cellSize, spacing, int(startCorner), int(startAxis), int(constraint), constraintCount};
    if (now == watched_) return false;
    watched_ = now;
    return true;
}

} // namespace dv
