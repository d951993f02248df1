// Overrides the sizes an object reports to its parent's layout group (negative = no override),
// or takes it out of the group's layout altogether.
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/LayoutInterfaces.h"

namespace dv {

template <class T, class Owner> class TypeBuilder;

class LayoutElement : public ComponentT<LayoutElement>,
                      public ILayoutElement,
                      public ILayoutIgnorer,
                      public ILayoutInput {
public:
    static void Reflect(TypeBuilder<LayoutElement, Component>& b);

    bool ignoreLayout = false;
    float minWidth = -1, minHeight = -1;
    float preferredWidth = -1, preferredHeight = -1;
    float flexibleWidth = -1, flexibleHeight = -1;
    int layoutPriority = 1; ///< above the 0 of texts, images and groups, so it wins

    float MinWidth() const override { return minWidth; }
    float PreferredWidth() const override { return preferredWidth; }
    float FlexibleWidth() const override { return flexibleWidth; }
    float MinHeight() const override { return minHeight; }
    float PreferredHeight() const override { return preferredHeight; }
    float FlexibleHeight() const override { return flexibleHeight; }
    int LayoutPriority() const override { return layoutPriority; }
    bool IgnoreLayout() const override { return ignoreLayout; }

    bool LayoutInputChanged() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Snapshot {
        bool ignore;
        float v[6];
        int priority;
        bool operator==(const Snapshot&) const = default;
    };
    Snapshot Current() const {
        return {ignoreLayout,
                {minWidth, minHeight, preferredWidth, preferredHeight, flexibleWidth, flexibleHeight},
                layoutPriority};
    }
    Snapshot watched_{};
};

} // namespace dv
