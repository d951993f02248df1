// Shared body of the horizontal and vertical layout groups: children in one row or column with
// spacing; optionally sized by the group (control child size) and stretched into spare room
// (force expand). Along the row, sizes go from min toward preferred as room allows, then flexible
// children share what is left; across it, each child fills the inner size within its limits.
#pragma once

#include "engine/ui/LayoutGroup.h"

namespace dv {

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    static void Reflect(TypeBuilder<HorizontalOrVerticalLayoutGroup, Component>& b);

    float spacing = 0;
    bool childControlWidth = true;
    bool childControlHeight = true;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;

protected:
    HorizontalOrVerticalLayoutGroup() = default;
    HorizontalOrVerticalLayoutGroup(const HorizontalOrVerticalLayoutGroup&) = default;

    void CalcAlongAxis(int axis, bool isVertical);
    void SetChildrenAlongAxis(int axis, bool isVertical);
    bool OwnInputChanged() override;

private:
    void GetChildSizes(const Child& child, int axis, bool controlSize, bool forceExpand, float& min,
                       float& preferred, float& flexible) const;

    struct Snapshot {
        float spacing;
        bool flags[4];
        bool operator==(const Snapshot&) const = default;
    };
    Snapshot watched_{};
};

} // namespace dv
