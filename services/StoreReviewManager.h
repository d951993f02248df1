// Asks the player for a store review now and then: at most once every two hours of the player's
// clock, and only in Russian, the one language the store page is written in.
#pragma once

#include "core/GameSettings.h"

#include <functional>
#include <string>

namespace Duskvane {

class StoreReviewManager {
public:
    static constexpr const char* lastDateOfReviewShowPreferenceKey = PreferenceKeys::LastDateOfReviewShow;
    static constexpr int minutesBetweenReviewShot = 120;

    /// The store's review flow: request the review information, show the flow, then call `done` with
    /// the empty text on success or an error code's name. Desktop builds have no store, so it stays
    /// empty and asking shows nothing.
    using ReviewFlow = std::function<void(std::function<void(const std::string& error)> done)>;

    static StoreReviewManager& Instance();

    /// Asks unless the last successful review is less than two hours old; a success sends the
    /// "review" event and stores the time.
    void ShowReviewPopupWithInterval();
    /// Asks through the store's flow (only in Russian) and runs `successfulCallback` when it ends well.
    void ShowReviewPopup(std::function<void()> successfulCallback);

    ReviewFlow reviewFlow;
};

} // namespace Duskvane
