// What the item screens ask of the player's stats, which sit above them: the money (trading, repair)
// and the luck (chest refills). The stats answer before the raise returns; without them the player
// has no money and no luck.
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
};

} // namespace Duskvane
