/*
 * Clamps settings on their way into the shared time state: step lengths to at least 0.0001
 * seconds, scale to zero.
 */
#include "engine/core/Time.h"

#include <algorithm>

namespace dv {

void Time::SetFixedDeltaTime(float seconds) {
    S().fixedDelta = std::max(seconds, 0.0001f);
}
void Time::SetTimeScale(float scale) {
    S().timeScale = std::max(scale, 0.0f);
}
void Time::SetMaximumDeltaTime(float seconds) {
    S().maxDelta = std::max(seconds, 0.0001f);
}

} // namespace dv
