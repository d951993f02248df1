// The player's interface size: a stored percentage (75 to 125, 100 by default) by which every layout
// carrying this component is drawn larger or smaller than its design size, on top of the scaling
// to the window. Changing it applies at once to every open layout.
#pragma once

#include "core/MyBehaviour.h"
#include "engine/core/Event.h"
#include "engine/math/Vector2.h"

namespace Duskvane::UI {

class InterfaceScale : public dv::ComponentT<InterfaceScale, MyBehaviour> {
public:
    static constexpr const char* preferenceKey = "interfaceScale";
    static constexpr int minPercent = 75, maxPercent = 125, defaultPercent = 100;

    /// The stored percentage, brought into range.
    static int Percent();
    /// Stores the percentage (brought into range) and applies it to every layout.
    static void SetPercent(int percent);

    void Awake() override;
    void OnDestroy() override;

private:
    static dv::Event<>& Changed();
    void Apply();

    dv::Vector2 designResolution;
    dv::EventToken token;
};

} // namespace Duskvane::UI
