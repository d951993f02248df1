// The death screen on the wall clock and real time: when respawning is allowed and how the wait
// reads, a story failure's screen, and the automatic continue that runs while the game is frozen.
#include "tests/ui/HudTestScene.h"

#include "core/DateTime.h"
#include "core/WallClock.h"
#include "engine/platform/Preferences.h"
#include "player/PlayerStats.h"
#include "tests/services/AnalyticsTestSupport.h"
#include "ui/DeadScreen.h"

#include <chrono>

namespace {

using Duskvane::DeadScreen;
using DuskvaneTest::HudScene;

// Shows the death screen under a wall clock that the tests move by hand, and reads its button and
// header. SetUp builds the screen from bare widgets and wires them to its fields before opening
// the scene. Two kinds of time are kept apart: `now` decides when respawning is allowed, while Run
// advances the frames that drive the countdown to the automatic continue. The time of the last
// respawn lives in the preferences, outside the screen itself.
class DeadScreenTest : public HudScene {
protected:
    void SetUp() override {
        // The base class has to go first, because `texts` and `ui`, used right below, come from
        // it.
        HudScene::SetUp();
        texts->textForCurrentLanguage.insert(
            {{"failRespawnMain", "Get up"}, {"failContinueAfter", "Continuing in {0}"}});
        // The clock starts at the real time and from then on moves only when a test changes it.
        now = std::chrono::system_clock::now();
        ui->deadScreen = Hidden(Widget("DeadScreen"));
        screen = ui->deadScreen.Get()->AddComponent<DeadScreen>();
        screen->deadReason = Widget("Reason", ui->deadScreen.Get())->AddComponent<dv::Text>();
        screen->textHeader = Widget("Header", ui->deadScreen.Get())->AddComponent<dv::Text>();
        dv::GameObject* respawn = Widget("Respawn", ui->deadScreen.Get());
        screen->respawnButton = respawn;
        screen->buttonRespawnButton = respawn->AddComponent<dv::Button>();
        screen->textRespawnButton = Widget("Text", respawn)->AddComponent<dv::Text>();
        Open();
    }
    /// A respawn `secondsAgo` before now (negative: in the future).
    void RespawnedAgo(int secondsAgo) {
        // The clock is moved to the moment of the respawn, that moment is stored, and the clock is
        // moved back. With -3600 the first step goes forward, so the stored time lies an hour
        // ahead of now.
        now -= std::chrono::seconds(secondsAgo);
        DeadScreen::SetLastRespawnDateTime(LocalNow());
        now += std::chrono::seconds(secondsAgo);
    }
    Duskvane::DateTime LocalNow() const {
        // The conversion goes through time_t and so works in whole seconds. tm counts years from
        // 1900 and months from 0, hence the additions below.
        const std::time_t t = std::chrono::system_clock::to_time_t(now);
        std::tm local{};
        localtime_r(&t, &local);
        return *Duskvane::DateTime::FromParts(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                                              local.tm_hour, local.tm_min, local.tm_sec);
    }
    std::string RespawnLabel() const { return screen->textRespawnButton.Get()->text; }
    bool RespawnAllowed() const { return screen->buttonRespawnButton.Get()->interactable; }

    Duskvane::ManualWallClock clock; // the wall clock respawns are timed by, while the test runs
    // A reference into `clock`, so changing `now` moves the clock itself. `clock` must stay
    // declared above it.
    std::chrono::system_clock::time_point& now = clock.now;
    DeadScreen* screen = nullptr;
};

// The label shows what is left of 600 seconds: 150 seconds ago leaves 450, or 07:30, and 1 second
// ago leaves 599, or 09:59. At exactly 600 the wait is over. A respawn time in the future also
// allows respawning, so setting the clock back cannot lock the player out.
TEST_F(DeadScreenTest, RespawningWaitsTenMinutesOfRealTimeAfterTheLastOne) {
    const struct {
        const char* name;
        int secondsAgo; ///< of the last respawn; 0: none stored
        bool allowed;
        const char* label;
    } cases[] = {
        {"never respawned", 0, true, "Get up 25 HP"},
        {"150 s ago", 150, false, "Get up 25 HP\n(07:30)"},
        {"1 s ago", 1, false, "Get up 25 HP\n(09:59)"},
        {"600 s ago", 600, true, "Get up 25 HP"},
        {"a day ago", 86400, true, "Get up 25 HP"},
        {"the clock was set back an hour", -3600, true, "Get up 25 HP"},
    };
    for (const auto& c : cases) {
        // Preferences are shared by the rows, so the previous row's time is removed first.
        // Otherwise "never respawned" could find an old value.
        dv::Preferences::Instance().DeleteKey(DeadScreen::preferenceKeyLastRespawnDateTime);
        if (c.secondsAgo != 0) RespawnedAgo(c.secondsAgo);
        ui->SetDeadScreenVisible(true);
        EXPECT_EQ(RespawnAllowed(), c.allowed) << c.name;
        EXPECT_EQ(RespawnLabel(), c.label) << c.name;
        ui->SetDeadScreenVisible(false);
    }
    dv::Preferences::Instance().SetString(DeadScreen::preferenceKeyLastRespawnDateTime, "not a cipher text");
    EXPECT_EQ(DeadScreen::GetSecondsToNextRespawn(), 0) << "an unreadable time allows a respawn";
}

TEST_F(DeadScreenTest, TheWaitCountsDownOnTheButtonWhileTheGameIsFrozen) {
    // 598 of the 600 seconds have passed, so 2 remain. Moving the clock by 3 below makes it 601.
    RespawnedAgo(598);
    Duskvane::GameManager::SetFreezeGame(true);
    ui->SetDeadScreenVisible(true);
    // Without this the automatic continue would be counting down alongside the wait under test.
    screen->StopContinueTimer();
    EXPECT_FALSE(RespawnAllowed());
    now += std::chrono::seconds(3);
    // Moving the clock does not redraw the button by itself. Just over a second of frames gives
    // the screen time to look at the clock again.
    Run(1.1);
    EXPECT_TRUE(RespawnAllowed());
    EXPECT_EQ(RespawnLabel(), "Get up 25 HP");
}

TEST_F(DeadScreenTest, AStoryFailureHidesRespawnAndTheCountdownStillContinuesAfterFiveSeconds) {
    DuskvaneTest::LogCapture log;
    // The game is frozen throughout, so the countdown has to run on real time rather than on game
    // time.
    Duskvane::GameManager::SetFreezeGame(true);
    // The reason is set before the screen is shown, and it is what makes this death a story
    // failure with no respawn button.
    ui->SetDeadReason("The commandant saw you");
    ui->SetDeadScreenVisible(true);
    EXPECT_EQ(screen->deadReason.Get()->text, "The commandant saw you");
    EXPECT_FALSE(Shown(screen->respawnButton));
    EXPECT_EQ(screen->textHeader.Get()->text, "Continuing in 5");
    // Two seconds take the header from 5 to 3. The extra 0.05 keeps the check off the exact moment
    // of the change, and the 3.0 below brings the total to 5.05, just past the end.
    Run(2.05);
    EXPECT_EQ(screen->textHeader.Get()->text, "Continuing in 3");
    Run(3.0);
    // No save to continue from on this device: the list of saves, with its new game, instead.
    EXPECT_TRUE(ui->IsLoadGameScreen());

    ui->HideLoadGameScreen();
    ui->SetDeadScreenVisible(false);
    EXPECT_EQ(screen->deadReason.Get()->text, "") << "hiding forgets the reason";
    ui->SetDeadScreenVisible(true);
    EXPECT_TRUE(Shown(screen->respawnButton)) << "a later death is no story failure";
    EXPECT_EQ(screen->textHeader.Get()->text, "Continuing in 5") << "shown again, counted from 5 again";
}

TEST_F(DeadScreenTest, ChoosingASaveStopsTheCountdown) {
    Duskvane::GameManager::SetFreezeGame(true);
    ui->SetDeadScreenVisible(true);
    Run(1.0);
    // One second has run, so about four remain when the player opens the list.
    screen->OnLoadGameClick();
    EXPECT_TRUE(ui->IsLoadGameScreen());
    // The list is closed again so that a countdown still running would be noticed: 6 more seconds
    // are longer than what was left, and the list must not come back.
    ui->HideLoadGameScreen();
    Run(6.0);
    EXPECT_FALSE(ui->IsLoadGameScreen()) << "no automatic continue after the player chose to load";
    EXPECT_TRUE(ui->DeadScreenVisible());
}

} // namespace
