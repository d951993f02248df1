#include "core/GameManager.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Time.h"
#include "engine/runtime/Application.h"
#include "engine/scene/SceneManager.h"
#include "ui/GameUIManager.h"
#include "world/SoundManager.h"

namespace Duskvane {

bool GameManager::FreezeGame() {
    return dv::Time::TimeScale() == 0;
}

void GameManager::SetFreezeGame(bool freeze) {
    if (auto* ui = GameUIManager::Instance(); ui && ui->IsLoadGameScreen()) return;
    dv::Time::SetTimeScale(freeze ? 0.0f : 1.0f);
    if (auto* sound = SoundManager::Instance()) sound->BackroundPlayed(!freeze);
}

void GameManager::CloseGame() {
    dv::Application::Quit();
}

void GameManager::BtnDeadScreen() {
    dv::SceneManager::ReloadActiveScene();
}

} // namespace Duskvane
