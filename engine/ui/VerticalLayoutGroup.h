// Stacks its children top to bottom (see HorizontalOrVerticalLayoutGroup).
#pragma once

#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

namespace dv {

// Measuring and placing are separate passes for each axis, 0 being horizontal and 1 vertical; all
// four hand their axis and the same `true` to the inherited code.
class VerticalLayoutGroup : public ComponentT<VerticalLayoutGroup, HorizontalOrVerticalLayoutGroup> {
public:
    static void Reflect(TypeBuilder<VerticalLayoutGroup, Component>& b);

    void CalculateLayoutInputHorizontal() override {
        // Runs before the measuring, and CalculateLayoutInputVertical does not repeat it.
        LayoutGroup::CalculateLayoutInputHorizontal();
        CalcAlongAxis(0, true);
    }
    void CalculateLayoutInputVertical() override { CalcAlongAxis(1, true); }
    void SetLayoutHorizontal() override { SetChildrenAlongAxis(0, true); }
    void SetLayoutVertical() override { SetChildrenAlongAxis(1, true); }
};

} // namespace dv
