// The player's vital values and attributes (one per game scene). Only the attributes that the story
// analytics read so far, with their ranges; health, satiety, experience and sleep come with the
// player attributes Part.
#pragma once

#include "engine/assets/TypeBuilder.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/math/Mathf.h"
#include "engine/scene/Managers.h"
#include "player/StaminaParameter.h"

namespace Duskvane {

// Derives from dv::Component until the game's MyBehaviour base exists.
class PlayerStats : public dv::ComponentT<PlayerStats> {
public:
    static PlayerStats* Instance() { return dv::Managers::Get<PlayerStats>(); }

    static constexpr int maxHealth = 100;

    int Accuracy = 0; ///< 0..100; a plain field, the stats panel stops at 100

    /// Raised on every health assignment, before the new value is stored.
    dv::Event<> HealthChanged;
    int Health() const { return health; }
    /// Raises HealthChanged, then stores the value clamped to 0..100. Failing the game at 0 and the
    /// HUD's health bar and blood overlay come with the player attributes issue.
    void SetHealth(int value) {
        HealthChanged.Invoke();
        health = dv::Mathf::Clamp(value, 0, maxHealth);
    }

    /// A blow or projectile: the worn outfit's protection is taken off, the rest (halves to even) off
    /// health, and the outfit wears. The hit sound and the display's damage flash come with #12.
    void HitDamage(int countDamage);

    /// Experience gathered on the current level. Setting it awards the difference plus a bonus of half
    /// of it (rounded up) and raises as many levels as the total pays for, each with 15 free points.
    int ScoresToNextLevel() const { return scoresToNextLevel; }
    void SetScoresToNextLevel(int value);
    /// Experience that leaves the current level (levels from 9 on need 500).
    int NeedScoresToUpLevel() const;
    int Level() const { return level; }
    /// Unspent level-up points.
    int FreeScores() const { return freeScores; }

    int Interval() const { return interval; }
    void SetInterval(int value) { interval = dv::Mathf::Clamp(value, 0, 100); }
    int Luck() const { return luck; }
    void SetLuck(int value) { luck = dv::Mathf::Clamp(value, 0, 100); }
    int Money() const { return money; }
    void SetMoney(int value) { money = dv::Mathf::Clamp(value, 0, 1000000); }

    /// The run-duration meter.
    Player::StaminaParameter* StaminaParameter() const { return staminaParameter.Get(); }

    const char* TypeName() const override { return "PlayerStats"; }
    static void Reflect(dv::TypeBuilder<PlayerStats>& b) {
        b.Field("staminaParameter", &PlayerStats::staminaParameter);
    }

    dv::Handle<Player::StaminaParameter> staminaParameter; ///< scene data

    // The save loader writes these directly, without the setters' rules.
    int health = maxHealth; ///< 0..100
    int interval = 0;       ///< 0..100, shortens the pause between attacks
    int luck = 0;           ///< 0..100, improves chest loot
    int money = 0;          ///< 0..1,000,000
    int scoresToNextLevel = 0;
    int level = 1;
    int freeScores = 0;
};

} // namespace Duskvane
