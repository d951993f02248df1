/*
 * Turns moments of play into named events and hands them, with caught errors, to a service that a
 * background check supplies. Initialize starts the check and installs the error reporter. Every
 * send then asks Service(), which polls the check without blocking and keeps the handle once it
 * has succeeded. Events sent before that are dropped, not queued. The stage reached is kept in one
 * shared HelperState.
 */
#include "services/AnalyticsEventsHelper.h"

#include "core/ExceptionSink.h"
#include "core/TypeConverter.h"
#include "engine/core/Log.h"
#include "engine/platform/Paths.h"
#include "services/LocalAnalyticsService.h"

#include <array>
#include <chrono>
#include <memory>

namespace Duskvane {

namespace {

// Moves through three stages: untouched, then initialised with a valid future, then initialised
// with the future used up. In the last stage a null service means the check failed for good, since
// nothing starts a second one.
struct HelperState {
    bool wasInitialized = false;
    std::future<AnalyticsDependencyCheck> pendingCheck;
    std::shared_ptr<AnalyticsService> service; ///< the service handle; none until the check succeeded
};

HelperState& State() {
    static HelperState state;
    return state;
}

const char* StatusName(AnalyticsDependencyStatus status) {
    switch (status) {
    case AnalyticsDependencyStatus::Available:
        return "Available";
    case AnalyticsDependencyStatus::UnavailableDisabled:
        return "UnavailableDisabled";
    case AnalyticsDependencyStatus::UnavailableMissing:
        return "UnavailableMissing";
    case AnalyticsDependencyStatus::UnavailableOther:
        return "UnavailableOther";
    }
    return "UnavailableOther";
}

const char* PlaceName(AnalyticsEventsHelper::ConfigurationPlaceType place) {
    switch (place) {
    case AnalyticsEventsHelper::ConfigurationPlaceType::Initial:
        return "Initial";
    case AnalyticsEventsHelper::ConfigurationPlaceType::Menu:
        return "Menu";
    case AnalyticsEventsHelper::ConfigurationPlaceType::Game:
        return "Game";
    }
    return "Initial";
}

// Enumeration values go out as their names; a value outside the enumeration as its number.
template <size_t N> std::string NameOf(int value, const std::array<const char*, N>& names) {
    // With the three quality names, 1 gives "Middle" while 3 gives "3".
    return value >= 0 && size_t(value) < N ? names[size_t(value)] : std::to_string(value);
}

// In this and the next three overloads the value is the index, so the names must stand in the
// order of the enumeration's numbers.
std::string NameOf(TypeMovementControll v) {
    return NameOf(int(v), std::array{"Joystick", "Arrows"});
}
std::string NameOf(TypeRotationControll v) {
    return NameOf(int(v), std::array{"Joystick", "Touchpad"});
}
std::string NameOf(TypeSensetivityMovementAndRotation v) {
    return NameOf(int(v), std::array{"Low", "Middle", "High"});
}
std::string NameOf(TypeQualityLevel v) {
    return NameOf(int(v), std::array{"Low", "Middle", "High"});
}

std::string IdOf(const dv::Handle<InventoryContent::Item>& item) {
    return item ? item->ID : std::string();
}

} // namespace

void AnalyticsEventsHelper::Initialize() {
    // InitializeWith has the same guard, but stopping here avoids starting a second task, whose
    // discarded future would block until the task ended.
    if (State().wasInitialized) return;
    // Resolved here on the main thread; the background task only touches the files.
    std::filesystem::path dataDir;
    // If this throws, dataDir stays empty. CheckDependencies answers UnavailableMissing for an
    // empty path, so start-up goes on with sending off.
    try {
        dataDir = dv::Paths::DataDir();
    } catch (const std::exception& e) {
        LogException(e);
    }
    // The launch policy matters: a deferred task would never report ready to the zero wait in
    // Service(). The path is captured by copy because the task can outlive this call.
    InitializeWith(std::async(std::launch::async,
                              [dataDir] { return LocalAnalyticsService::CheckDependencies(dataDir); }));
}

void AnalyticsEventsHelper::InitializeWith(std::future<AnalyticsDependencyCheck> check) {
    HelperState& state = State();
    if (state.wasInitialized) return;
    state.wasInitialized = true;
    state.pendingCheck = std::move(check);
    // Errors reported anywhere reach the crash reporter once the service is up.
    ExceptionSink::SetReporter([](const std::string& type, const std::string& message) {
        // Asking Service() at the time of each error, not once at installation, lets errors reach
        // a service that becomes ready later. Those arriving earlier are not passed on to it.
        if (AnalyticsService* service = Service()) service->RecordException(type, message);
    });
}

// Does its real work once: get() leaves the future invalid, so later calls skip the block and
// return the stored handle. The pointer is borrowed from the shared state and must not be deleted
// or kept across ResetForTests.
AnalyticsService* AnalyticsEventsHelper::Service() {
    HelperState& state = State();
    if (state.pendingCheck.valid() &&
        state.pendingCheck.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
        // Starts as UnavailableOther, so a check that throws falls into the failure branch below.
        AnalyticsDependencyCheck result;
        try {
            result = state.pendingCheck.get();
        } catch (const std::exception& e) {
            // The future is already invalid here, so if this report comes back through the
            // reporter, the nested Service() call returns null and does not recurse further.
            LogException(e);
        }
        // Available without a service counts as a failure too. The error is logged once, as the
        // result cannot be taken twice.
        if (result.status == AnalyticsDependencyStatus::Available && result.service)
            state.service = std::move(result.service);
        else
            dv::Log::Error("[AnalyticsEventsHelper] Could not resolve all analytics dependencies: ",
                           StatusName(result.status));
    }
    return state.service.get();
}

bool AnalyticsEventsHelper::IsSendingEnabled() {
    // More than a query: this call may itself take in the finished check and log its failure.
    return Service() != nullptr;
}

bool AnalyticsEventsHelper::WaitForDependencyCheck() {
    // Uses wait(), not get(), so the result is left for Service() to take in. With no check
    // pending it returns at once.
    if (State().pendingCheck.valid()) State().pendingCheck.wait();
    return IsSendingEnabled();
}

void AnalyticsEventsHelper::Send(std::string_view name, const std::vector<AnalyticsParameter>& parameters) {
    AnalyticsService* service = Service();
    if (!service) return;
    try {
        // A failing event is logged and lost; there is no retry.
        service->LogEvent(name, parameters);
    } catch (const std::exception& e) {
        dv::Log::Warning("[AnalyticsEventsHelper] event ", name, " not sent: ", e.what());
    }
}

void AnalyticsEventsHelper::SendConfigurationEvent(ConfigurationPlaceType place,
                                                   TypeMovementControll movement,
                                                   TypeRotationControll rotation,
                                                   TypeSensetivityMovementAndRotation sensitivity,
                                                   TypeQualityLevel quality) {
    Send(ConfigurationEvent, {{"place", std::string(PlaceName(place))},
                              {"movement", NameOf(movement)},
                              {"rotation", NameOf(rotation)},
                              {"sensitivity", NameOf(sensitivity)},
                              {"quality", NameOf(quality)}});
}

std::string AnalyticsEventsHelper::StoryEventName(StoryPhase storyPhase) {
    // The prefix uses 3 of the 40 characters, leaving 37 for the phase name. Phases whose names
    // agree that far would share one event name.
    return ("SE_" + StoryPhaseName(storyPhase)).substr(0, maxEventNameLength);
}

void AnalyticsEventsHelper::SendStoryEvent(StoryPhase storyPhase, int money, int accuracy, int agility,
                                           int luck, const InventoryContent& inventoryContent) {
    if (!Service()) return; // no need to build the inventory text
    // The casts select the integer alternative of the parameter's variant.
    Send(StoryEventName(storyPhase), {{"m", int64_t(money)},
                                      {"acc", int64_t(accuracy)},
                                      {"ag", int64_t(agility)},
                                      {"l", int64_t(luck)},
                                      {"inv", GetSerializedInventory(inventoryContent)}});
}

void AnalyticsEventsHelper::SendFailEvent(StoryPhase storyPhase, float health) {
    // Health travels as text, unlike the average frame rate, which is sent as a number.
    Send(failEvent, {{"phase", StoryPhaseName(storyPhase)}, {"hp", TypeConverter::FloatToString(health)}});
}

void AnalyticsEventsHelper::SendRespawnEvent(StoryPhase storyPhase) {
    Send(respawnEvent, {{"phase", StoryPhaseName(storyPhase)}});
}

void AnalyticsEventsHelper::SendFpsEvent(double avgFps, TypeQualityLevel qualityLevel) {
    Send(fpsEvent, {{"c", avgFps}, {"l", NameOf(qualityLevel)}});
}

void AnalyticsEventsHelper::SendReviewEvent() {
    Send(reviewEvent, {});
}

// Entries are joined in a fixed order, so the final cut costs the last ones first. A stack of 30
// with ID "ammo" in bag slot 2 becomes "2:ammo&30; " and a line break.
std::string AnalyticsEventsHelper::GetSerializedInventory(const InventoryContent& inventoryContent) {
    const InventoryContent& inv = inventoryContent;
    std::string text;
    if (inv.Outfit) text += "otf:" + IdOf(inv.Outfit) + "; \n";
    if (inv.ItemInSlot1) text += "s1:" + IdOf(inv.ItemInSlot1) + "; \n";
    if (inv.ItemInSlot2) text += "s2:" + IdOf(inv.ItemInSlot2) + "; \n";
    for (size_t i = 0; i < inv.ItemsInBag.size(); ++i) {
        // Empty slots are left out without renumbering, so the number written is the real bag
        // position.
        if (!inv.ItemsInBag[i]) continue;
        // The count list may be shorter than the bag; a stack without an entry goes out with count
        // 0.
        const int count = i < inv.CountInBagSlot.size() ? inv.CountInBagSlot[i] : 0;
        text += std::to_string(i) + ":" + IdOf(inv.ItemsInBag[i]) + "&" + std::to_string(count) + "; \n";
    }
    // Tested once, before the belt is added: at 98 characters all belt items are appended and the
    // excess is cut below, at 99 none are.
    if (text.size() <= maxInventoryStringLength - 1) {
        for (size_t i = 0; i < inv.ItemsOnBelt.size(); ++i)
            if (inv.ItemsOnBelt[i]) text += "b" + std::to_string(i) + ":" + IdOf(inv.ItemsOnBelt[i]) + "; \n";
    }
    if (text.size() > maxInventoryStringLength) text.resize(maxInventoryStringLength);
    return text;
}

void AnalyticsEventsHelper::LogException(const std::exception& exception) noexcept {
    ExceptionSink::Report(exception);
}

void AnalyticsEventsHelper::LogException(std::exception_ptr exception) noexcept {
    ExceptionSink::Report(exception);
}

void AnalyticsEventsHelper::ResetForTests() {
    HelperState& state = State();
    // Lets the background task finish before its future is discarded, so no check from one test
    // runs on into the next.
    if (state.pendingCheck.valid()) state.pendingCheck.wait();
    state = HelperState{};
    ExceptionSink::SetReporter({});
}

} // namespace Duskvane
