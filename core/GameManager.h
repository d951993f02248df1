// The scene's game manager: freezes and unfreezes game time, quits, and restarts the scene from
// the death screen. Its object is a child of the player's root, which other code relies on.
#pragma once

#include "core/MyBehaviour.h"
#include "engine/core/Event.h"
#include "engine/scene/Managers.h"

namespace Duskvane {

class GameManager : public MyBehaviour {
public:
    /// Price in money shown on the hunger-restoring offer.
    static constexpr int RetentionHungerRestoreCost = 8;

    static GameManager* Instance() { return dv::Managers::Get<GameManager>(); }

    /// True exactly when the engine's time scale is 0, whoever set it.
    static bool FreezeGame();
    /// Last caller wins (not a counter). Ignored while the in-game load screen shows.
    static void SetFreezeGame(bool freeze);

    /// Asked before a freeze is set: a listener that clears its argument keeps the time scale as
    /// it is (the display does while its load-game screen is shown).
    static inline dv::Event<bool&> OnFreezeGameAllowed;
    /// Raised with the new freeze once it is set; the sound manager pauses the background on it.
    static inline dv::Event<bool> OnFreezeGameChanged;

    void CloseGame();     ///< quits the application
    void BtnDeadScreen(); ///< reloads the current scene from its file, not from a save
};

} // namespace Duskvane
