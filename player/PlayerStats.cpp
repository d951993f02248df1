#include "player/PlayerStats.h"

#include "core/GameManager.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "items/ItemsManager.h"
#include "services/AnalyticsEventsHelper.h"
#include "story/StoryManager.h"
#include "ui/GameUIManager.h"
#include "world/GameTimeManager.h"
#include "world/SoundManager.h"

#include <algorithm>
#include <clocale>

namespace Duskvane {

DV_REGISTER_COMPONENT(PlayerStats)

namespace {
StoryManager::StoryPhase CurrentPhase() {
    const StoryManager* story = StoryManager::Instance();
    return story ? story->CurrentPhase() : StoryManager::StoryPhase::StartGame;
}
} // namespace

void PlayerStats::Reflect(dv::TypeBuilder<PlayerStats>& b) {
    b.Field("staminaParameter", &PlayerStats::staminaParameter)
        .Field("agilityForGameMinute", &PlayerStats::agilityForGameMinute)
        .Field("minGameHoursForSleep", &PlayerStats::minGameHoursForSleep);
}

void PlayerStats::Awake() {
    instance = this;
    // Numbers in saves and texts read the same on every machine, whatever its locale.
    std::setlocale(LC_NUMERIC, "C");
}

void PlayerStats::Start() {
    if (GameTimeManager* clock = GameTimeManager::Instance())
        clockToken = clock->OnGameTimeChanged.Add(this, &PlayerStats::OnGameTimeChanged);
    else
        dv::Log::Error("PlayerStats: the scene has no GameTimeManager, so the player never gets hungry");
}

void PlayerStats::OnDestroy() {
    if (GameTimeManager* clock = GameTimeManager::Instance(); clock && clockToken)
        clock->OnGameTimeChanged.Remove(clockToken);
}

void PlayerStats::OnGameTimeChanged() {
    SetAgility(agility + agilityForGameMinute);
}

void PlayerStats::SetHealth(int value) {
    HealthChanged.Invoke();
    health = value;
    if (value <= 0) {
        health = 0;
        FailGame();
    }
    health = dv::Mathf::Clamp(health, 0, maxHealth);
    ShowHealth();
}

void PlayerStats::ShowHealth() {
    GameUIManager* ui = GameUIManager::Instance();
    if (!ui) return;
    const bool low = health <= countHealthFromStartLowHealthEffect;
    if (ui->BloodHitVisible() != low) ui->SetBloodHitVisible(low);
    ui->SetHealthLineValue(float(health) / 100.0f);
}

void PlayerStats::HitDamage(int countDamage) {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayRandomHitEffect();
    ItemsManager* items = ItemsManager::Instance();
    const float protection = items ? items->ProtectionPercent() : 0.0f;
    const int taken = dv::Mathf::RoundToInt(std::max(0.0f, float(countDamage) - protection));
    SetHealth(health - taken);
    if (GameUIManager* ui = GameUIManager::Instance()) ui->ShowDamageAnimation();
    if (items) items->TakeDamageOutfit();
}

void PlayerStats::FailGame() {
    // A story script may fail a player whose health just reached 0: one death, one event.
    if (IsFailed) return;
    IsFailed = true;
    GameManager::SetFreezeGame(true);
    if (GameUIManager* ui = GameUIManager::Instance()) ui->SetDeadScreenVisible(true);
    AnalyticsEventsHelper::SendFailEvent(CurrentPhase(), float(health));
}

void PlayerStats::Respawn() {
    SetHealth(RespawnHelathState);
    IsFailed = false;
    GameManager::SetFreezeGame(false);
    if (GameUIManager* ui = GameUIManager::Instance()) ui->SetDeadScreenVisible(false);
    AnalyticsEventsHelper::SendRespawnEvent(CurrentPhase());
}

int PlayerStats::NeedScoresToUpLevel() const {
    return CountOfScoresToUpLevel[size_t(std::clamp(level, 1, int(CountOfScoresToUpLevel.size())) - 1)];
}

void PlayerStats::SetLevel(int value) {
    level = value;
    if (GameUIManager* ui = GameUIManager::Instance()) ui->SetPlayerLevel(level);
}

void PlayerStats::SetScoresToNextLevel(int value) {
    const int award = value - scoresToNextLevel;
    const int bonus = dv::Mathf::CeilToInt(float(award) * bonusShareOfAwardedScores);
    GameUIManager* ui = GameUIManager::Instance();
    if (ui) ui->ShowAddedScoresMessage(award, bonus);
    scoresToNextLevel = value + bonus;
    const int extra = dv::Mathf::CeilToInt(float(CountFreeScoresForNewLevel) * freeScoresFactorForNewLevel) -
                      CountFreeScoresForNewLevel;
    while (scoresToNextLevel >= NeedScoresToUpLevel()) {
        scoresToNextLevel -= NeedScoresToUpLevel();
        if (ui) ui->ShowNewLevelMessage(extra);
        SetLevel(level + 1);
        freeScores += CountFreeScoresForNewLevel + extra;
        if (ui) ui->UpdateFreeExperience();
    }
}

} // namespace Duskvane
