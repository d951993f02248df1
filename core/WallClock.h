// The player's wall clock: what is timed in real calendar time, across freezes and runs (the wait
// between respawns, the review interval, a sleep), reads it here. The system's clock is the one in
// use; a test puts a ManualWallClock in for as long as that clock lives.
#pragma once

#include <chrono>

namespace Duskvane {

class WallClock {
public:
    using Clock = std::chrono::system_clock;
    using TimePoint = Clock::time_point;

    virtual ~WallClock() = default;
    virtual TimePoint Read() const = 0;

    /// The time on the clock in use.
    static TimePoint Now();

protected:
    /// Makes `clock` the one in use (null: the system's) and returns the one it replaces.
    static const WallClock* Use(const WallClock* clock);
};

/// The system's clock.
class SystemWallClock final : public WallClock {
public:
    TimePoint Read() const override { return Clock::now(); }
};

/// A clock that stands still until it is set or moved on. While it lives it is the clock in use;
/// when it goes, the clock before it is back.
class ManualWallClock final : public WallClock {
public:
    explicit ManualWallClock(TimePoint start = TimePoint(std::chrono::hours(1000)));
    ~ManualWallClock() override;
    ManualWallClock(const ManualWallClock&) = delete;
    ManualWallClock& operator=(const ManualWallClock&) = delete;

    TimePoint Read() const override { return now; }
    void Advance(Clock::duration by) { now += by; }

    TimePoint now;

private:
    const WallClock* previous;
};

} // namespace Duskvane
