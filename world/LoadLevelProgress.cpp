/*
 * Runs the loading overlay from progress bar to start button. SetVisible(true) resets the caption
 * and button and freezes the game; LoadingComplete fills the bar, swaps the caption for the button
 * and starts the countdown. A click and the countdown's end both go through StartGame, which hides
 * the overlay, unfreezes the game and cancels the timer.
 */
#include "world/LoadLevelProgress.h"

#include "core/GameManager.h"
#include "core/LevelLoading.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/scene/Managers.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace Duskvane {

void LoadLevelProgress::Reflect(dv::TypeBuilder<LoadLevelProgress>& b) {
    b.Field("loadGame", &LoadLevelProgress::loadGame)
        .Field("pbValue", &LoadLevelProgress::pbValue)
        .Field("buttonStartGame", &LoadLevelProgress::buttonStartGame)
        .Field("captionLoading", &LoadLevelProgress::captionLoading);
}

void LoadLevelProgress::Start() {
    if (dv::Button* start = buttonStartGame.Get()) start->onClick.AddListener([this] { StartGame(); });
    LevelLoading::OnLoadingComplete.Add(this, &LoadLevelProgress::LoadingComplete);
}

bool LoadLevelProgress::Visible() const {
    const dv::GameObject* overlay = loadGame.Get();
    return overlay && overlay->ActiveSelf();
}

void LoadLevelProgress::SetVisible(bool visible) {
    if (visible) {
        // Undoes what LoadingComplete did on an earlier load, so the button is not offered too
        // soon.
        if (dv::GameObject* caption = captionLoading.Get()) caption->SetActive(true);
        if (dv::Button* start = buttonStartGame.Get()) start->GetGameObject().SetActive(false);
        if (dv::Managers::Find<GameManager>()) GameManager::SetFreezeGame(true);
    } else {
        if (dv::Managers::Find<GameManager>()) GameManager::SetFreezeGame(false);
        StopTimer();
    }
    if (dv::GameObject* overlay = loadGame.Get()) overlay->SetActive(visible);
}

float LoadLevelProgress::LoadProgress() const {
    const dv::Image* bar = pbValue.Get();
    return bar ? bar->FillAmount() : 0.0f;
}

void LoadLevelProgress::SetLoadProgress(float value) {
    if (dv::Image* bar = pbValue.Get()) bar->SetFillAmount(value);
}

void LoadLevelProgress::StopTimer() {
    if (timer) StopRoutine(timer);
    // Emptied so that a later call does not try to stop the same routine again.
    timer = {};
}

void LoadLevelProgress::LoadingComplete() {
    SetLoadProgress(1);
    if (dv::GameObject* caption = captionLoading.Get()) caption->SetActive(false);
    if (dv::Button* start = buttonStartGame.Get()) start->GetGameObject().SetActive(true);
    // A repeated completion restarts the countdown instead of leaving two running.
    StopTimer();
    timer = StartRoutine(AutoStart());
}

dv::Routine LoadLevelProgress::AutoStart() {
    co_await dv::WaitForSecondsRealtime(autoStartGameTime);
    // Cleared before StartGame, whose StopTimer would otherwise stop the very routine that is
    // executing.
    timer = {};
    StartGame();
}

} // namespace Duskvane
