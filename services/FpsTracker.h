// Measures the frame rate of a game scene four times a second (shown on the display) and sends its
// average with the graphics quality to analytics every 90 seconds of game time.
#pragma once

#include "core/MyBehaviour.h"
#include "engine/core/Routine.h"
#include "engine/scene/Managers.h"

namespace Duskvane {

class FpsTracker : public MyBehaviour {
public:
    static constexpr float fpsUpdateIntervalInSeconds = 0.25f;
    static constexpr float sendEventIntervalInSeconds = 90.0f;

    static FpsTracker* Instance() { return dv::Managers::Get<FpsTracker>(); }

    /// 1 / the engine's smoothed frame time, rounded half to even; 0 before any frame.
    int CurrentFps() const { return currentFps; }

    void OnEnable() override;

private:
    dv::Routine Measure();
    dv::Routine Report();

    int currentFps = 0;
    double fpsSum = 0;
    int iterations = 0;
};

} // namespace Duskvane
