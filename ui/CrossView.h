// The aiming cross in the middle of the display: one colour while the automatic aim holds a target,
// another while it is free.
#pragma once

#include "core/MyBehaviour.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/scene/Managers.h"

namespace dv {
class Image;
}

namespace Duskvane::UI {

class CrossView : public dv::ComponentT<CrossView, MyBehaviour> {
public:
    static CrossView* Instance() { return dv::Managers::Get<CrossView>(); }

    void SetColorAimLocked();
    void SetColorAimFree();

    void Awake() override;

    static void Reflect(dv::TypeBuilder<CrossView>& b) {
        b.Field("crossImage", &CrossView::crossImage)
            .Field("colorAimLocked", &CrossView::colorAimLocked)
            .Field("colorAimFree", &CrossView::colorAimFree);
    }

    // Scene data.
    dv::Handle<dv::Image> crossImage;
    dv::Color colorAimLocked{1, 0.3f, 0.2f, 1};
    dv::Color colorAimFree{1, 1, 1, 0.8f};
};

} // namespace Duskvane::UI
