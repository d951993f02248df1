/*
 * Holds the player's values and announces their changes through events, so listeners need no call
 * from here. Awake installs the answers to the item code's requests, and Start ties satiety to the
 * game clock. Damage passes through HitDamage to SetHealth, which calls FailGame at zero; Respawn
 * reverses that state. Awarded experience passes through SetScoresToNextLevel, which may raise
 * several levels in one call.
 */
#include "player/PlayerStats.h"

#include "core/GameManager.h"
#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "items/ItemsManager.h"
#include "items/PlayerRequests.h"
#include "world/GameTimeManager.h"
#include "world/SoundManager.h"

#include <algorithm>
#include <clocale>

namespace Duskvane {

void PlayerStats::Reflect(dv::TypeBuilder<PlayerStats>& b) {
    b.Field("staminaParameter", &PlayerStats::staminaParameter)
        .Field("agilityForGameMinute", &PlayerStats::agilityForGameMinute)
        .Field("minGameHoursForSleep", &PlayerStats::minGameHoursForSleep);
}

void PlayerStats::Awake() {
    // Numbers in saves and texts read the same on every machine, whatever its locale.
    std::setlocale(LC_NUMERIC, "C");
    AnswerItemRequests();
}

void PlayerStats::AnswerItemRequests() {
    // Awake runs again with every new PlayerStats, and a second set of handlers would answer each
    // request twice. The handlers capture nothing and look the stats up when asked, so they also
    // serve a later scene.
    static bool answering = false;
    if (answering) return;
    answering = true;
    PlayerRequests::OnMoneyAsked().Add([](std::optional<int>& money) {
        // With no stats in the scene the asker's value is left untouched.
        if (const PlayerStats* stats = dv::Managers::Find<PlayerStats>()) money = stats->Money();
    });
    PlayerRequests::OnMoneySetRequested().Add([](int money) {
        if (PlayerStats* stats = dv::Managers::Find<PlayerStats>()) stats->SetMoney(money);
    });
    PlayerRequests::OnLuckAsked().Add([](int& luck) {
        if (const PlayerStats* stats = dv::Managers::Find<PlayerStats>()) luck = stats->Luck();
    });
    PlayerRequests::OnHealthAsked().Add([](std::optional<PlayerRequests::HealthState>& health) {
        if (const PlayerStats* stats = dv::Managers::Find<PlayerStats>())
            health = PlayerRequests::HealthState{.value = stats->Health(), .max = maxHealth};
    });
    PlayerRequests::OnHealthSetRequested().Add([](int health) {
        if (PlayerStats* stats = dv::Managers::Find<PlayerStats>()) stats->SetHealth(health);
    });
    PlayerRequests::OnLevelAsked().Add([](int& level) {
        if (const PlayerStats* stats = dv::Managers::Find<PlayerStats>()) level = stats->Level();
    });
}

void PlayerStats::Start() {
    if (GameTimeManager* clock = GameTimeManager::Instance())
        clockToken = clock->OnGameTimeChanged.Add(this, &PlayerStats::OnGameTimeChanged);
    else
        dv::Log::Error("PlayerStats: the scene has no GameTimeManager, so the player never gets hungry");
}

void PlayerStats::OnDestroy() {
    if (GameTimeManager* clock = dv::Managers::Find<GameTimeManager>(); clock && clockToken)
        clock->OnGameTimeChanged.Remove(clockToken);
}

// At the default -0.05 a full meter of 100 is empty after 2000 ticks.
void PlayerStats::OnGameTimeChanged() {
    SetAgility(agility + agilityForGameMinute);
}

void PlayerStats::SetHealth(int value) {
    HealthChanged.Invoke();
    health = value;
    if (value <= 0) {
        // Health is already 0 when OnFailed is raised, and OnHealthShown follows only after it.
        health = 0;
        FailGame();
    }
    health = dv::Mathf::Clamp(health, 0, maxHealth);
    OnHealthShown.Invoke(health);
}

void PlayerStats::HitDamage(int countDamage) {
    if (godMode) return;
    if (SoundManager* sound = dv::Managers::Find<SoundManager>()) sound->PlayRandomHitEffect();
    ItemsManager* items = dv::Managers::Find<ItemsManager>();
    const float protection = items ? items->ProtectionPercent() : 0.0f;
    // Protection is subtracted as points: 10 damage against 3.5 leaves 6.5, which rounds to 6.
    // Protection above the damage gives 0, never healing.
    const int taken = dv::Mathf::RoundToInt(std::max(0.0f, float(countDamage) - protection));
    SetHealth(health - taken);
    OnDamageTaken.Invoke();
    if (items) items->TakeDamageOutfit();
}

void PlayerStats::FailGame() {
    // A story script may fail a player whose health just reached 0: one death, one event.
    if (IsFailed) return;
    // Set before OnFailed, so a listener that fails the player again returns at the test above.
    IsFailed = true;
    GameManager::SetFreezeGame(true);
    OnFailed.Invoke();
}

void PlayerStats::Respawn() {
    SetHealth(RespawnHelathState);
    IsFailed = false;
    GameManager::SetFreezeGame(false);
    OnRespawned.Invoke();
}

int PlayerStats::NeedScoresToUpLevel() const {
    // Levels beyond the table use its last entry: level 12 is clamped to 9, index 8, which needs
    // 500.
    return CountOfScoresToUpLevel[size_t(std::clamp(level, 1, int(CountOfScoresToUpLevel.size())) - 1)];
}

void PlayerStats::SetLevel(int value) {
    level = value;
    OnLevelChanged.Invoke(level);
}

void PlayerStats::SetScoresToNextLevel(int value) {
    // From level 1 with 0 points, setting 10 awards 10 with a bonus of 5. The total of 15 pays the
    // 10 for level 1, leaving 5 at level 2, which needs 50.
    const int award = value - scoresToNextLevel;
    const int bonus = dv::Mathf::CeilToInt(float(award) * bonusShareOfAwardedScores);
    OnAddedScores.Invoke(award, bonus);
    scoresToNextLevel = value + bonus;
    const int extra = dv::Mathf::CeilToInt(float(CountFreeScoresForNewLevel) * freeScoresFactorForNewLevel) -
                      CountFreeScoresForNewLevel;
    while (scoresToNextLevel >= NeedScoresToUpLevel()) {
        // The cost has to be taken off before SetLevel, because NeedScoresToUpLevel depends on the
        // current level.
        scoresToNextLevel -= NeedScoresToUpLevel();
        OnNewLevel.Invoke(extra);
        SetLevel(level + 1);
        freeScores += CountFreeScoresForNewLevel + extra;
        OnFreeScoresChanged.Invoke();
    }
}

} // namespace Duskvane
