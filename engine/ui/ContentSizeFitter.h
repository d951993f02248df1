// Sizes its own rect to what its content asks for (min or preferred size of the layout elements on
// the same object, such as a text or a layout group), per axis; the anchors stay.
#pragma once

#include "engine/assets/EnumNames.h"
#include "engine/core/Component.h"
#include "engine/ui/LayoutInterfaces.h"

namespace dv {

template <class T, class Owner> class TypeBuilder;

class ContentSizeFitter : public ComponentT<ContentSizeFitter>,
                          public ILayoutSelfController,
                          public ILayoutInput {
public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };

    static void Reflect(TypeBuilder<ContentSizeFitter, Component>& b);

    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    void SetLayoutHorizontal() override { Fit(0); }
    void SetLayoutVertical() override { Fit(1); }
    bool LayoutInputChanged() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Fit(int axis);
    FitMode watched_[2] = {FitMode::Unconstrained, FitMode::Unconstrained};
};

DV_ENUM_NAMES(ContentSizeFitter::FitMode, {"Unconstrained", ContentSizeFitter::FitMode::Unconstrained},
              {"MinSize", ContentSizeFitter::FitMode::MinSize},
              {"PreferredSize", ContentSizeFitter::FitMode::PreferredSize})

} // namespace dv
