// Sleeping: a sleep zone offers the display's sleep button once enough game hours have passed since
// the last sleep. A sleep freezes the game for sleepLength seconds of wall-clock time (the frozen
// game's own time stands still), then moves the clock on 8 hours, heals 50 and halves satiety.
#pragma once

#include "engine/scene/Managers.h"

#include "core/DateTime.h"
#include "core/MyBehaviour.h"
#include "core/WallClock.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/core/Event.h"

#include <chrono>

namespace dv {
class GameObject;
}

namespace Duskvane {

class SleepManager : public MyBehaviour {
public:
    static constexpr int sleepGameHours = 8;
    static constexpr int sleepHealing = 50;

    static SleepManager* Instance() { return dv::Managers::Get<SleepManager>(); }

    /// Bound to the display's sleep button.
    void StartSleep();
    /// Enough game hours since the last sleep.
    bool CapableSleep() const;
    void EnterToSleepZone();
    void ExitFromSleepZone();
    bool IsSleep() const { return isSleep; }

    // The display's sleep button and its "not here yet" text; the display subscribes.
    dv::Event<bool> OnSleepButtonVisible;
    dv::Event<bool> OnUnaviableSleepTextVisible;

    void Update() override;
    static void Reflect(dv::TypeBuilder<SleepManager>& b);

    // Scene data.
    float sleepLength = 5;                  ///< real seconds a sleep lasts
    dv::Handle<dv::GameObject> sleepEffect; ///< the full-screen overlay, with a child image "ProgressBar"

    bool isSleep = false;
    WallClock::TimePoint startSleepTime, endSleepTime; ///< on the player's wall clock
    DateTime lastSleepDate; ///< game time of the last wake-up, saved as "lastSleep"

private:
    void WakeUp();
};

/// A volume where the player may sleep: the sleep button while the player's body is inside.
class SleepZone : public MyBehaviour {
public:
    void OnTriggerEnter(dv::Collider& other) override;
    void OnTriggerExit(dv::Collider& other) override;
};

} // namespace Duskvane
