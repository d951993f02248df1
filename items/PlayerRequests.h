// What the item screens and containers ask of the player's stats, which sit above them: the money
// (trading, repair), the luck (chest refills), the health (provisions) and the level (item prices).
// The stats answer before the raise returns; without them the player has no money, no luck, no
// health to restore and level 1.
#pragma once

#include "engine/core/Event.h"

#include <optional>

namespace Duskvane {

struct PlayerRequests {
    /// Sets the money when the scene has player stats.
    static dv::Event<std::optional<int>&>& OnMoneyAsked();
    /// Sets the money (the stats keep it within their own bounds).
    static dv::Event<int>& OnMoneySetRequested();
    static dv::Event<int&>& OnLuckAsked();
    struct HealthState {
        int value = 0;
        int max = 0;
    };
    /// Sets the health and its maximum when the scene has player stats.
    static dv::Event<std::optional<HealthState>&>& OnHealthAsked();
    /// Sets the health (the stats keep it within their own bounds, and fail the game at 0).
    static dv::Event<int>& OnHealthSetRequested();
    static dv::Event<int&>& OnLevelAsked();

    /// The money, empty when no stats answer.
    static std::optional<int> Money() {
        std::optional<int> money;
        OnMoneyAsked().Invoke(money);
        return money;
    }
    /// Sets the money; false when no stats answer.
    static bool SetMoney(int value) {
        if (!Money()) return false;
        OnMoneySetRequested().Invoke(value);
        return true;
    }
    static int Luck() {
        int luck = 0;
        OnLuckAsked().Invoke(luck);
        return luck;
    }
    /// The health, empty when no stats answer.
    static std::optional<HealthState> Health() {
        std::optional<HealthState> health;
        OnHealthAsked().Invoke(health);
        return health;
    }
    /// Sets the health; false when no stats answer.
    static bool SetHealth(int value) {
        if (!Health()) return false;
        OnHealthSetRequested().Invoke(value);
        return true;
    }
    static int Level() {
        int level = 1;
        OnLevelAsked().Invoke(level);
        return level;
    }
};

} // namespace Duskvane
