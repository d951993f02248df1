// The death screen over the frozen game: respawn on the spot (at most once every ten minutes of real
// time, never after a failure by the story), continue from the newest save, or choose a save; after
// five seconds of real time without a choice the game continues from the newest save by itself.
#pragma once

#include "core/MyBehaviour.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/scene/Managers.h"

#include <optional>
#include <string>

namespace dv {
class Button;
class GameObject;
class Text;
} // namespace dv

namespace Duskvane {

class DateTime;

class DeadScreen : public dv::ComponentT<DeadScreen, MyBehaviour> {
public:
    static constexpr const char* preferenceKeyLastRespawnDateTime = "lastRespawnDateTime";
    static constexpr int minSecondsBetweenRespawns = 600;
    static constexpr float updateIntervalInSeconds = 1.0f;
    static constexpr const char* localizationKeyHeader = "failContinueAfter";
    static constexpr int continueTimer = 5;

    /// The last respawn, as local time; none when never, or when the stored value is unreadable.
    static std::optional<DateTime> LastRespawnDateTime();
    static void SetLastRespawnDateTime(const DateTime& time);
    /// Whole seconds still to wait before a respawn, 0 when one is allowed. A last respawn in the
    /// future (the clock was set back) counts as long past, so a changed clock never locks it out.
    static int GetSecondsToNextRespawn();

    void SetStoryFailReason(const std::string& localizedString);
    bool WasFailByStory() const { return wasFailByStory; }
    void OnRespawnButtonClick();
    void OnContinueButtonClick();
    void OnLoadGameClick();
    void StopContinueTimer();
    /// The respawn button's state and label for the current wait.
    void RefreshRespawnButton();

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    static void Reflect(dv::TypeBuilder<DeadScreen>& b);

    // Scene data.
    dv::Handle<dv::Text> deadReason;
    dv::Handle<dv::GameObject> respawnButton;
    dv::Handle<dv::Text> textRespawnButton;
    dv::Handle<dv::Button> buttonRespawnButton;
    dv::Handle<dv::Text> textHeader;
    dv::Handle<dv::Button> continueButton;
    dv::Handle<dv::Button> loadGameButton;

    bool wasFailByStory = false;
    float timer = 0; ///< real seconds since the last refresh

private:
    dv::Routine AutoContinue();

    dv::RoutineHandle autoContinue;
};

} // namespace Duskvane
