// Frame time as the game reads it. Scaled time stops at time scale 0; unscaled time goes on.
// The engine's frame loop is the only writer.
#pragma once

#include <cstdint>

namespace dv {

class Engine;

namespace detail {
struct TimeState {
    float delta = 0, unscaledDelta = 0, smoothDelta = 0;
    float fixedDelta = 0.02f;
    float timeScale = 1;
    float maxDelta = 1.0f / 3.0f;
    double time = 0, unscaledTime = 0, fixedTime = 0, realtime = 0;
    int64_t frameCount = 0;
    int64_t fixedStepCount = 0;
    bool inFixedStep = false;
};
} // namespace detail

class Time {
public:
    static float DeltaTime() { return S().inFixedStep ? S().fixedDelta : S().delta; } ///< scaled
    static float UnscaledDeltaTime() { return S().unscaledDelta; }
    static float SmoothDeltaTime() { return S().smoothDelta; }
    static float FixedDeltaTime() { return S().fixedDelta; }
    static void SetFixedDeltaTime(float seconds);
    static float TimeScale() { return S().timeScale; }
    static void SetTimeScale(float scale); ///< negative values are clamped to 0
    static float MaximumDeltaTime() { return S().maxDelta; }
    static void SetMaximumDeltaTime(float seconds);

    static double ScaledTime() {
        return S().inFixedStep ? S().fixedTime : S().time;
    } ///< seconds of scaled time
    static double UnscaledTime() { return S().unscaledTime; }
    static double FixedTime() { return S().fixedTime; }
    static double RealtimeSinceStartup() {
        return S().realtime;
    } ///< wall clock, or simulated under a fixed frame time
    static int64_t FrameCount() { return S().frameCount; }
    static bool InFixedTimeStep() { return S().inFixedStep; }
    static int64_t FixedStepCount() { return S().fixedStepCount; }

private:
    friend class Engine;
    using State = detail::TimeState;
    static State& S() { return state_; }
    static inline State state_{};
};

} // namespace dv
