// The calendar clock of a location (one per game scene). So far the clock's value and its change
// event, which deaths and corpses are stamped with; the ticking, the torch and the day look come
// with #12.
#pragma once

#include "core/DateTime.h"
#include "core/MyBehaviour.h"
#include "engine/core/Event.h"
#include "engine/scene/Managers.h"

namespace Duskvane {

class GameTimeManager : public MyBehaviour {
public:
    static GameTimeManager* Instance() { return dv::Managers::Get<GameTimeManager>(); }

    /// Raised on every assignment of GameTime.
    dv::Event<> OnGameTimeChanged;

    DateTime GameTime() const { return gameTime; }
    void SetGameTime(DateTime value) {
        gameTime = value;
        OnGameTimeChanged.Invoke();
    }
    void SetGameTimeWithoutNotify(DateTime value) { gameTime = value; }

private:
    DateTime gameTime;
};

} // namespace Duskvane
