// The scene's game manager: freezes and unfreezes game time, quits, and restarts the scene from
// the death screen. Its object is a child of the player's root, which other code relies on.
#pragma once

#include "core/MyBehaviour.h"

namespace Duskvane {

class GameManager : public MyBehaviour {
public:
    /// Price in money shown on the hunger-restoring offer.
    static constexpr int RetentionHungerRestoreCost = 8;

    static GameManager* Instance() { return instance.Get(); }
    static void SetInstance(GameManager* manager) { instance = manager; }

    /// True exactly when the engine's time scale is 0, whoever set it.
    static bool FreezeGame();
    /// Last caller wins (not a counter). Ignored while the in-game load screen shows.
    static void SetFreezeGame(bool freeze);

    void CloseGame();    ///< quits the application
    void BtnDeadScreen(); ///< reloads the current scene from its file, not from a save

    void Awake() override;

private:
    static inline dv::Handle<GameManager> instance;
};

} // namespace Duskvane
