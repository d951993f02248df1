/*
 * Puts a store review request through its conditions and hands it to whatever reviewFlow holds.
 * The interval is checked first, then ShowReviewPopup checks the language and the flow. The stored
 * date moves on only when the flow reports success, so a refused or failed request does not start
 * a new interval.
 */
#include "services/StoreReviewManager.h"

#include "core/DateTime.h"
#include "engine/core/Log.h"
#include "engine/platform/Preferences.h"
#include "services/AnalyticsEventsHelper.h"

#include <exception>
#include <optional>
#include <stdexcept>

namespace Duskvane {

StoreReviewManager& StoreReviewManager::Instance() {
    static StoreReviewManager instance;
    return instance;
}

void StoreReviewManager::ShowReviewPopupWithInterval() {
    try {
        dv::Preferences& preferences = dv::Preferences::Instance();
        const std::optional<DateTime> last =
            DateTime::ParseExact(preferences.GetString(lastDateOfReviewShowPreferenceKey));
        // The limit is 120 * 60 = 7200 seconds: at 7199 the request is dropped, at 7200 it goes
        // on. Without a readable stored date the check is skipped.
        if (last && DateTime::LocalNow().SecondsSince(*last) < int64_t(minutesBetweenReviewShot) * 60) return;
        ShowReviewPopup([] {
            AnalyticsEventsHelper::SendReviewEvent();
            dv::Preferences::Instance().SetString(lastDateOfReviewShowPreferenceKey,
                                                  DateTime::LocalNow().ToString());
        });
    } catch (const std::exception& e) {
        AnalyticsEventsHelper::LogException(e);
    }
}

void StoreReviewManager::ShowReviewPopup(std::function<void()> successfulCallback) {
    if (GameSettings::CurrentLanguage() != Language::Russian) return;
    if (!reviewFlow) {
        dv::Log::Info("[StoreReviewManager] no store review flow on this platform; nothing asked");
        return;
    }
    try {
        reviewFlow([callback = std::move(successfulCallback)](const std::string& error) {
            try {
                // The throw lands in the handler just below, which logs the error; the callback is
                // skipped, so no date is stored.
                if (!error.empty()) throw std::runtime_error(error);
                if (callback) callback();
            } catch (const std::exception& e) {
                AnalyticsEventsHelper::LogException(e);
            }
        });
    } catch (const std::exception& e) {
        AnalyticsEventsHelper::LogException(e);
    }
}

} // namespace Duskvane
