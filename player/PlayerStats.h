// The player's vital values and progression (one per game scene): health with failing and
// respawning, the satiety meter that falls with every clock tick, the run meter, money, experience
// with its bonus and level-ups, unspent points and the attributes. Setters keep every value in its
// range; the save loader writes the fields directly.
#pragma once

#include "engine/scene/Managers.h"

#include "core/MyBehaviour.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/core/Event.h"
#include "player/StaminaParameter.h"

#include <array>
#include <vector>

namespace Duskvane {

class PlayerStats : public MyBehaviour {
public:
    static PlayerStats* Instance() { return dv::Managers::Get<PlayerStats>(); }

    static constexpr int maxHealth = 100;
    static constexpr int RespawnHelathState = 25;
    static constexpr int countHealthFromStartLowHealthEffect = 20; ///< the blood overlay at or below
    /// Experience that leaves level 1, 2, ... 9; every level from 9 on needs the last.
    static constexpr std::array<int, 9> CountOfScoresToUpLevel = {10, 50, 100, 200, 200, 200, 300, 450, 500};
    static constexpr int CountFreeScoresForNewLevel = 10;
    static constexpr float freeScoresFactorForNewLevel = 1.5f;
    static constexpr float bonusShareOfAwardedScores = 0.5f;

    int Accuracy = 0;                                 ///< 0..100; a plain field, the stats panel stops at 100
    std::vector<int> LevelsIncreasedFreeScoresForAds; ///< kept for the save only
    bool IsFailed = false;                            ///< dead, the death screen up

    /// Raised on every health assignment, before the new value is stored.
    dv::Event<> HealthChanged;

    // What the display shows of the player. The display sits above the player and subscribes.
    dv::Event<int> OnHealthShown;      ///< after every health assignment, with the health stored
    dv::Event<> OnDamageTaken;         ///< after every blow
    dv::Event<int, int> OnAddedScores; ///< an award and its bonus
    dv::Event<int> OnNewLevel;         ///< once per level gained, with the extra points
    dv::Event<int> OnLevelChanged;     ///< the new level
    dv::Event<> OnFreeScoresChanged;
    dv::Event<> OnFailed;    ///< dead: the death screen and the fail event
    dv::Event<> OnRespawned; ///< alive again: the death screen goes, the respawn event

    int Health() const { return health; }
    /// Stores the value (0 or less fails the game), clamped to 0..100, and shows it (the display's
    /// bar, and its blood overlay at 20 or less).
    void SetHealth(int value);
    /// A blow: the worn outfit's protection off the damage, the rest rounded (halves to even) off
    /// health; the hit sound, the display's flash and the outfit's wear.
    void HitDamage(int countDamage);
    /// The console's god mode: blows do nothing while it is on.
    bool godMode = false;
    /// Dead: frozen game, death screen, the fail event. A second call while failed changes nothing.
    void FailGame();
    /// Back to life with 25 health, the game running again.
    void Respawn();

    /// Experience gathered on the current level. Setting it awards the difference plus a bonus of
    /// half of it (rounded up) and raises as many levels as the total pays for, 15 points each.
    int ScoresToNextLevel() const { return scoresToNextLevel; }
    void SetScoresToNextLevel(int value);
    /// Experience that leaves the current level.
    int NeedScoresToUpLevel() const;
    int Level() const { return level; }
    /// Also shows the level on the display.
    void SetLevel(int value);
    /// Unspent level-up points.
    int FreeScores() const { return freeScores; }
    void SetFreeScores(int value) { freeScores = value; }

    int Interval() const { return interval; }
    void SetInterval(int value) { interval = dv::Mathf::Clamp(value, 0, 100); }
    int Luck() const { return luck; }
    void SetLuck(int value) { luck = dv::Mathf::Clamp(value, 0, 100); }
    int Money() const { return money; }
    void SetMoney(int value) { money = dv::Mathf::Clamp(value, 0, 1000000); }
    /// The satiety meter, 0..100.
    float Agility() const { return agility; }
    void SetAgility(float value) { agility = dv::Mathf::Clamp(value, 0.0f, 100.0f); }
    float SatietyForGameMinute() const { return agilityForGameMinute; }
    int MinGameHoursForSleep() const { return minGameHoursForSleep; }

    /// The run-duration meter.
    Player::StaminaParameter* StaminaParameter() const { return staminaParameter.Get(); }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    static void Reflect(dv::TypeBuilder<PlayerStats>& b);
    /// Answers the item screens' questions for money and luck with the scene's stats (once per run).
    static void AnswerItemRequests();

    // Scene data.
    dv::Handle<Player::StaminaParameter> staminaParameter;
    float agilityForGameMinute = -0.05f; ///< satiety per clock tick
    int minGameHoursForSleep = 6;

    // The save loader writes these directly, without the setters' rules.
    int health = maxHealth; ///< 0..100
    float agility = 100;    ///< 0..100, saved as "agility"
    int interval = 0;       ///< 0..100, shortens the pause between attacks
    int luck = 0;           ///< 0..100, improves chest loot
    int money = 0;          ///< 0..1,000,000
    int scoresToNextLevel = 0;
    int level = 1;
    int freeScores = 0;

private:
    void OnGameTimeChanged();

    dv::EventToken clockToken;
};

} // namespace Duskvane
