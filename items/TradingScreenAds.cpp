// The trading screen's advertisement area: an offer of money for a watched advertisement, usable
// again a while after each use, captioned by whether an advertisement is ready to be shown.
#include "core/AdsManager.h"
#include "core/GameSettings.h"
#include "core/ProtectionManager.h"
#include "engine/assets/DataDocument.h"
#include "engine/assets/LoadReport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/platform/Device.h"
#include "engine/platform/Paths.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "items/PlayerRequests.h"
#include "items/TradingScreen.h"
#include "text/TextFormat.h"
#include "text/UIText.h"

#include <cstdio>
#include <system_error>

namespace Duskvane {

namespace {

// Works without a UIText manager too: every key then gives the missing-text placeholder.
std::string Ui(std::string_view key) {
    const UIText* texts = dv::Managers::Find<UIText>();
    return texts ? texts->GetTextFromDict(key) : std::string(UIText::missingText);
}

// Accepts null, and gives null when the child "Text" or its Text component is missing, so callers
// test the result.
dv::Text* CaptionOf(dv::Component* widget) {
    const dv::Transform* caption = widget ? widget->GetTransform().Find("Text") : nullptr;
    return caption ? caption->GetGameObject().GetComponent<dv::Text>() : nullptr;
}

// Pads to at least two digits and cuts nothing: 5 gives "05", 125 stays "125".
std::string TwoDigits(int64_t value) {
    char buffer[24];
    std::snprintf(buffer, sizeof buffer, "%02lld", static_cast<long long>(value));
    return buffer;
}

// Looks at direct children only. A child with the right name but no "value" is passed over and the
// search goes on.
std::optional<std::string> ValueOf(const dv::DataNode& root, std::string_view element) {
    for (const dv::DataNode& node : root.Children())
        if (node.Name() == element)
            if (auto value = node.Attribute("value")) return std::string(*value);
    return std::nullopt;
}

constexpr int64_t secondsPerMinute = 60;

} // namespace

// 125 seconds give "02:05" and 45 give "00:45". Minutes are not carried into hours: 3700 gives
// "61:40".
std::string TradingScreen::RemainingTimeText(int64_t secondsLeft) {
    if (secondsLeft <= 0) return {};
    const int64_t minutes = secondsLeft / secondsPerMinute;
    const std::string time = minutes > 0
                                 ? TwoDigits(minutes) + ":" + TwoDigits(secondsLeft % secondsPerMinute)
                                 : "00:" + TwoDigits(secondsLeft);
    return FormatText(Ui("tradingRemaningToBonus"), {time}, GameSettings::LanguageAlias());
}

std::optional<DateTime> TradingScreen::ReadBonusFile(const std::filesystem::path& file) {
    // Passing an error code keeps exists and remove from throwing; a failed existence check counts
    // as no file.
    std::error_code missing;
    if (!std::filesystem::exists(file, missing)) return std::nullopt;
    const std::string name = file.filename().string();
    const std::optional<std::string> stored = dv::Paths::ReadFile(file);
    std::optional<std::string> text;
    // A DecodeError ends up like a file that could not be read: the text is empty, which is logged
    // below, and the file stays on disk.
    try {
        text = stored ? ProtectionManager::Decrypt(*stored) : std::nullopt;
    } catch (const ProtectionManager::DecodeError&) {
        text.reset();
    }
    dv::LoadReport report;
    dv::DataDocument document;
    // The order matters: Parse needs the text, and the root is looked at only after a successful
    // parse.
    if (!text || !document.Parse(*text, name, report) || document.Root().Name() != "section") {
        dv::Log::Error("[TradingScreen] the bonus file ", file.string(), " cannot be read; it is left out");
        return std::nullopt;
    }
    // A file with no deviceKey compares unequal as well, so it is deleted too.
    if (ValueOf(document.Root(), "deviceKey") != dv::Device::DeviceUniqueIdentifier()) {
        dv::Log::Info("[TradingScreen] the bonus file is another device's and is deleted");
        std::filesystem::remove(file, missing);
        return std::nullopt;
    }
    const std::optional<std::string> date = ValueOf(document.Root(), "dateForUseBonus");
    return date ? DateTime::Parse(*date) : std::nullopt;
}

// Puts the result away and refreshes the offer at once instead of waiting for the routines' next
// look.
void TradingScreen::ShowAdsOffer() {
    if (dv::GameObject* offer = adsPropositionContent.Get()) offer->SetActive(true);
    if (dv::GameObject* result = adsResultContent.Get()) result->SetActive(false);
    UpdateAdsOffer();
}

// The wait comes first because it sets the button's active flag, which the availability check
// reads.
void TradingScreen::UpdateAdsOffer() {
    ShowBonusWait();
    CheckAdAvailability();
}

void TradingScreen::ShowBonusWait() {
    // Positive while the bonus date is still ahead. With 30 left the button is hidden and the
    // caption counts "00:30"; at 0 or below they change places.
    const int64_t left = nowAvailableDateBonusUse.SecondsSince(DateTime::Local(wallClock()));
    if (dv::Button* button = adsButtonShow.Get()) button->GetGameObject().SetActive(left <= 0);
    if (dv::Text* caption = adsRemaningCaption.Get()) {
        caption->GetGameObject().SetActive(left > 0);
        caption->text = RemainingTimeText(left);
    }
}

void TradingScreen::CheckAdAvailability() {
    const dv::Button* button = adsButtonShow.Get();
    // While the wait hides the button, the advertisement service is not asked at all.
    if (!button || !button->GetGameObject().ActiveSelf()) return;
    const bool available = AdsManager::IsRewardedAvailable();
    // An empty shownAdAvailable differs from both true and false, so the first check after a reset
    // redraws the button; later checks redraw it only on a change.
    if (shownAdAvailable != available) ShowAdsAvailability(available);
}

void TradingScreen::ShowAdsAvailability(bool available) {
    shownAdAvailable = available;
    dv::Button* button = adsButtonShow.Get();
    if (!button) return;
    if (dv::Text* caption = CaptionOf(button))
        caption->text = Ui(available ? "tradingGetMoneyForAds" : "needInternet");
    // The tint goes to the button's target graphic, or to an Image on the button itself when none
    // is set.
    dv::Graphic* body = button->targetGraphic.Get();
    if (!body) body = button->GetGameObject().GetComponent<dv::Image>();
    if (body) body->color = available ? adsButtonColorAvailable : adsButtonColorUnavailable;
}

// Real time: the screen stands over a frozen game.
dv::Routine TradingScreen::WatchBonusDate() {
    // Waits before its first look, so the state at the start has to come from UpdateAdsOffer. The
    // loop has no end of its own.
    while (true) {
        co_await dv::WaitForSecondsRealtime(adsCheckSeconds);
        ShowBonusWait();
    }
}

// Runs beside WatchBonusDate; an advertisement that becomes ready or is lost shows on the button
// about half a second later at most.
dv::Routine TradingScreen::WatchRewardedAvailability() {
    while (true) {
        co_await dv::WaitForSecondsRealtime(adsCheckSeconds);
        CheckAdAvailability();
    }
}

void TradingScreen::AdsButton_Click() {
    PlayClip(audioClipButton);
    // The callback keeps a handle instead of the bare pointer: when Get gives null because the
    // screen is gone, nothing is paid.
    const dv::Handle<TradingScreen> self(this);
    // A refused request greys the button at once and records false, so the next check restores it
    // if an advertisement is available.
    if (!AdsManager::ShowRewarded([self] {
            if (TradingScreen* screen = self.Get()) screen->AdsRewarded();
        }))
        ShowAdsAvailability(false);
}

void TradingScreen::AdsRewarded() {
    // Unknown money counts as 0, so the player then ends up with just the 50 paid here.
    PlayerRequests::SetMoney(PlayerRequests::Money().value_or(0) + moneyForAds);
    // 20 minutes times 60 puts the date 1200 seconds ahead. It must be set before the file content
    // below is built from it.
    nowAvailableDateBonusUse =
        DateTime::Local(wallClock()).AddSeconds(minutesBetweenUsingBonus * secondsPerMinute);
    // Forgetting the last shown state makes the next check with a visible button draw its caption
    // and colour afresh.
    shownAdAvailable.reset();
    if (dv::GameObject* offer = adsPropositionContent.Get()) offer->SetActive(false);
    if (dv::GameObject* result = adsResultContent.Get()) {
        result->SetActive(true);
        if (dv::Text* text = CaptionOf(&result->GetTransform()))
            text->text = FormatText(Ui("tradingAdsResult"),
                                    {std::to_string(moneyForAds), std::to_string(minutesBetweenUsingBonus)},
                                    GameSettings::LanguageAlias());
    }
    DrawPlayerCells();
    // The next scene's screen reads the date back, so leaving does not shorten the wait.
    const std::string content = "<section><deviceKey value=\"" + dv::Device::DeviceUniqueIdentifier() +
                                "\"/><dateForUseBonus value=\"" + nowAvailableDateBonusUse.ToString() +
                                "\"/></section>";
    // The "section" root and both element names written above are the ones ReadBonusFile looks up,
    // so a change on one side needs the same change on the other.
    std::string error;
    // A failed write is only logged; this screen still keeps the wait through
    // nowAvailableDateBonusUse.
    if (!dv::Paths::WriteFileAtomic(dv::Paths::DataDir() / bonusFileName, ProtectionManager::Encrypt(content),
                                    &error))
        dv::Log::Error("[TradingScreen] the bonus file could not be written: ", error);
}

} // namespace Duskvane
