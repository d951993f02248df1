/*
 * Now reads through one shared pointer, which a ManualWallClock points at itself and later
 * restores, so nested ones must be destroyed in reverse order of creation.
 */
#include "core/WallClock.h"

namespace Duskvane {

namespace {
const SystemWallClock systemClock;
const WallClock* inUse = &systemClock;
} // namespace

WallClock::TimePoint WallClock::Now() {
    return inUse->Read();
}

const WallClock* WallClock::Use(const WallClock* clock) {
    const WallClock* replaced = inUse;
    inUse = clock ? clock : &systemClock;
    return replaced;
}

ManualWallClock::ManualWallClock(TimePoint start) : now(start), previous(Use(this)) {}

ManualWallClock::~ManualWallClock() {
    Use(previous);
}

} // namespace Duskvane
