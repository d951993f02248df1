/*
 * Turns freeze requests into a time scale of 0 or 1, unless a listener refuses, and leaves
 * quitting and restarting to the engine.
 */
#include "core/GameManager.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Time.h"
#include "engine/runtime/Application.h"
#include "engine/scene/SceneManager.h"

namespace Duskvane {

bool GameManager::FreezeGame() {
    return dv::Time::TimeScale() == 0;
}

void GameManager::SetFreezeGame(bool freeze) {
    bool allowed = true;
    // Unfreezing can be refused as well; either way a refusal skips OnFreezeGameChanged.
    OnFreezeGameAllowed.Invoke(allowed);
    if (!allowed) return;
    dv::Time::SetTimeScale(freeze ? 0.0f : 1.0f);
    OnFreezeGameChanged.Invoke(freeze);
}

void GameManager::CloseGame() {
    dv::Application::Quit();
}

void GameManager::BtnDeadScreen() {
    dv::SceneManager::ReloadActiveScene();
}

} // namespace Duskvane
