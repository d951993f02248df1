/*
 * Runs the choices after a death and a countdown that makes one of them by itself. OnEnable
 * refreshes the respawn button and starts the countdown; Update repeats the refresh, so the wait
 * on the label runs down. Each of the three choices stops the countdown first, or it would load a
 * save over what the player picked. The time of the last respawn lives in the preferences,
 * encrypted, so the wait goes on across restarts. The story failure flag hides the respawn button
 * until the screen is disabled.
 */
#include "ui/DeadScreen.h"

#include "core/DateTime.h"
#include "core/ProtectionManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "persistence/LoadGameManager.h"
#include "player/PlayerStats.h"
#include "ui/GameUIManager.h"
#include "ui/UiTexts.h"

#include <cstdio>
#include <exception>

namespace Duskvane {

namespace {

// Joins a button to a method of the screen, with the click sound asked for first. The handle is
// looked up at each click, so a screen that is gone is not called.
template <class Method> void Bind(dv::Button* button, DeadScreen* screen, Method method) {
    if (!button) return;
    button->onClick.AddListener([self = dv::Handle<DeadScreen>(screen), method] {
        if (DeadScreen* s = self.Get()) {
            if (GameUIManager* ui = dv::Managers::Find<GameUIManager>()) ui->PlayButtonSound();
            (s->*method)();
        }
    });
}

} // namespace

void DeadScreen::Reflect(dv::TypeBuilder<DeadScreen>& b) {
    b.Field("deadReason", &DeadScreen::deadReason)
        .Field("respawnButton", &DeadScreen::respawnButton)
        .Field("textRespawnButton", &DeadScreen::textRespawnButton)
        .Field("buttonRespawnButton", &DeadScreen::buttonRespawnButton)
        .Field("textHeader", &DeadScreen::textHeader)
        .Field("continueButton", &DeadScreen::continueButton)
        .Field("loadGameButton", &DeadScreen::loadGameButton);
}

// An absent value, a failed decryption and an exception while reading all end as "none", which
// GetSecondsToNextRespawn takes as no wait.
std::optional<DateTime> DeadScreen::LastRespawnDateTime() {
    const std::string stored = dv::Preferences::Instance().GetString(preferenceKeyLastRespawnDateTime);
    if (stored.empty()) return std::nullopt;
    try {
        const std::optional<std::string> text = ProtectionManager::Decrypt(stored);
        return text ? DateTime::ParseExact(*text) : std::nullopt;
    } catch (const std::exception& error) {
        // A damaged preference must not keep the player from getting up.
        dv::Log::Warning("DeadScreen: the stored last respawn cannot be read (", error.what(), ")");
        return std::nullopt;
    }
}

void DeadScreen::SetLastRespawnDateTime(const DateTime& time) {
    dv::Preferences::Instance().SetString(preferenceKeyLastRespawnDateTime,
                                          ProtectionManager::Encrypt(time.ToString()));
}

int DeadScreen::GetSecondsToNextRespawn() {
    const std::optional<DateTime> last = LastRespawnDateTime();
    if (!last) return 0;
    const int64_t elapsed = DateTime::LocalNow().SecondsSince(*last);
    if (elapsed < 0) return 0; // the clock was set back: not a reason to wait longer
    // 130 seconds after a respawn this gives 600 - 130 = 470; from 600 seconds on it gives 0.
    return elapsed < minSecondsBetweenRespawns ? int(minSecondsBetweenRespawns - elapsed) : 0;
}

void DeadScreen::Start() {
    Bind(buttonRespawnButton.Get(), this, &DeadScreen::OnRespawnButtonClick);
    Bind(continueButton.Get(), this, &DeadScreen::OnContinueButtonClick);
    Bind(loadGameButton.Get(), this, &DeadScreen::OnLoadGameClick);
}

void DeadScreen::SetStoryFailReason(const std::string& localizedString) {
    if (dv::Text* label = deadReason.Get()) label->text = localizedString;
    wasFailByStory = true;
    // The reason may be set before the screen is shown: the flag then waits for the refresh in
    // OnEnable.
    if (IsActiveAndEnabled()) RefreshRespawnButton();
}

void DeadScreen::OnEnable() {
    timer = 0;
    RefreshRespawnButton();
    // A countdown that is still running is kept, so two never run side by side.
    if (!autoContinue.IsRunning()) autoContinue = StartRoutine(AutoContinue());
}

void DeadScreen::OnDisable() {
    // The failure belongs to one showing only; if the flag stayed, the next ordinary death would
    // offer no respawn either.
    wasFailByStory = false;
    if (dv::Text* label = deadReason.Get()) label->text.clear();
    StopContinueTimer();
}

void DeadScreen::Update() {
    // Unscaled time, because the label must keep counting while the game is frozen.
    timer += dv::Time::UnscaledDeltaTime();
    if (timer < updateIntervalInSeconds) return;
    RefreshRespawnButton();
    timer = 0;
}

void DeadScreen::RefreshRespawnButton() {
    if (dv::GameObject* button = respawnButton.Get()) button->SetActive(!wasFailByStory);
    if (wasFailByStory) return;
    const int seconds = GetSecondsToNextRespawn();
    std::string label = UiTexts::Format(
        "{0} {1} HP", {UiTexts::Get("failRespawnMain"), std::to_string(PlayerStats::RespawnHelathState)});
    if (seconds > 0) {
        char wait[32];
        // 470 seconds show as (07:50), and the longest wait, 600, as (10:00).
        std::snprintf(wait, sizeof wait, "\n(%02d:%02d)", seconds / 60, seconds % 60);
        label += wait;
    }
    if (dv::Button* button = buttonRespawnButton.Get()) button->interactable = seconds <= 0;
    if (dv::Text* text = textRespawnButton.Get()) text->text = std::move(label);
}

void DeadScreen::StopContinueTimer() {
    StopRoutine(autoContinue);
}

dv::Routine DeadScreen::AutoContinue() {
    // The header shows 5, 4, 3, 2 and 1 for a real second each; after the last one the game
    // continues as if the button had been clicked.
    for (int t = continueTimer; t > 0; --t) {
        if (dv::Text* header = textHeader.Get())
            header->text = UiTexts::Format(UiTexts::Get(localizationKeyHeader), {std::to_string(t)});
        co_await dv::WaitForSecondsRealtime(1.0);
    }
    OnContinueButtonClick();
}

void DeadScreen::OnRespawnButtonClick() {
    // Checked again at the click, since the button's state comes from the last refresh. The story
    // flag is tested as well, because this method is public and can be called without the button.
    if (GetSecondsToNextRespawn() > 0 || wasFailByStory) return;
    StopContinueTimer();
    if (PlayerStats* stats = PlayerStats::Instance()) stats->Respawn();
    SetLastRespawnDateTime(DateTime::LocalNow());
}

void DeadScreen::OnContinueButtonClick() {
    StopContinueTimer();
    GameUIManager* ui = GameUIManager::Instance();
    // The save is looked up before the screen is hidden, so that with no save this method does not
    // take the screen away.
    const std::optional<std::filesystem::path> newest = LoadGameManager::GetLastSaveName();
    if (!newest) {
        // Nothing to continue from: the list of saves offers a new game instead of a dead end.
        if (ui) ui->ShowLoadGameScreen();
        return;
    }
    if (ui) ui->SetDeadScreenVisible(false);
    if (LoadGameManager* loader = LoadGameManager::Instance()) loader->LoadGame(newest->string());
}

void DeadScreen::OnLoadGameClick() {
    StopContinueTimer();
    if (GameUIManager* ui = GameUIManager::Instance()) ui->ShowLoadGameScreen();
}

} // namespace Duskvane
