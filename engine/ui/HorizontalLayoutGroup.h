// Lines its children up left to right (see HorizontalOrVerticalLayoutGroup).
#pragma once

#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

namespace dv {

class HorizontalLayoutGroup : public ComponentT<HorizontalLayoutGroup, HorizontalOrVerticalLayoutGroup> {
public:
    static void Reflect(TypeBuilder<HorizontalLayoutGroup, Component>& b);

    void CalculateLayoutInputHorizontal() override {
        // The base call rebuilds the child list that CalcAlongAxis and both Set methods read. The
        // vertical pass reuses that list instead of gathering again, so the horizontal calculation
        // has to run first.
        LayoutGroup::CalculateLayoutInputHorizontal();
        CalcAlongAxis(0, false);
    }
    void CalculateLayoutInputVertical() override { CalcAlongAxis(1, false); }
    void SetLayoutHorizontal() override { SetChildrenAlongAxis(0, false); }
    void SetLayoutVertical() override { SetChildrenAlongAxis(1, false); }
};

} // namespace dv
