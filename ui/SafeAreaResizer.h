// Keeps each screen layout's child "SafeArea" on the part of the screen free of notches and rounded
// corners. One instance (the first alive) watches the screen each frame for the others: a changed
// safe area is applied to every layout; a changed resolution or orientation is announced.
#pragma once

#include "core/MyBehaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Screen.h"

#include <vector>

namespace dv {
class RectTransform;
}

namespace Duskvane {

class SafeAreaResizer : public dv::ComponentT<SafeAreaResizer, MyBehaviour> {
public:
    static dv::Event<>& OnResolutionOrOrientationChanged();

    /// Anchors of the child "SafeArea" for the current safe area; nothing without that child.
    void ApplySafeArea();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    struct Shared {
        std::vector<dv::Handle<SafeAreaResizer>> instances;
        bool initialised = false;
        dv::ScreenOrientation orientation = dv::ScreenOrientation::LandscapeLeft;
        dv::Vector2 resolution;
        dv::Rect safeArea;
    };
    static Shared& State();

    dv::Handle<dv::RectTransform> safeAreaRect;
};

} // namespace Duskvane
