#include "services/FpsTracker.h"

#include "core/GameSettings.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Time.h"
#include "services/AnalyticsEventsHelper.h"

#include <cmath>

namespace Duskvane {

void FpsTracker::OnEnable() {
    // Routines end when the object is switched off; switching it on again starts them anew.
    StartRoutine(Measure());
    StartRoutine(Report());
}

dv::Routine FpsTracker::Measure() {
    while (true) {
        co_await dv::WaitForSeconds(fpsUpdateIntervalInSeconds);
        const float smooth = dv::Time::SmoothDeltaTime();
        currentFps = smooth > 0 ? int(std::nearbyint(1.0 / double(smooth))) : 0; // ties to even
        fpsSum += currentFps;
        ++iterations;
    }
}

dv::Routine FpsTracker::Report() {
    while (true) {
        co_await dv::WaitForSeconds(sendEventIntervalInSeconds);
        if (iterations > 0)
            AnalyticsEventsHelper::SendFpsEvent(fpsSum / iterations, GameSettings::QualityLevel());
        fpsSum = 0;
        iterations = 0;
    }
}

} // namespace Duskvane
