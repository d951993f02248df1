// The game's named analytics events and its crash reports, sent through the analytics service once
// the kit's dependency check has succeeded. Before that, or when it failed, every send does nothing;
// no send and no report ever throws into the game.
#pragma once

#include "core/GameSettings.h"
#include "core/StoryPhase.h"
#include "items/InventoryContent.h"
#include "services/AnalyticsService.h"

#include <exception>
#include <future>
#include <string>
#include <string_view>

namespace Duskvane {

class AnalyticsEventsHelper {
public:
    static constexpr const char* ConfigurationEvent = "configuration";
    static constexpr const char* failEvent = "fail";
    static constexpr const char* respawnEvent = "respawn";
    static constexpr const char* fpsEvent = "fps";
    static constexpr const char* reviewEvent = "review";
    static constexpr size_t maxEventNameLength = 40;
    static constexpr size_t maxInventoryStringLength = 99;

    enum class ConfigurationPlaceType { Initial = 0, Menu = 1, Game = 2 };

    AnalyticsEventsHelper() = delete;

    /// Once per run (main menu start): starts the kit's dependency check on a background task, with the
    /// local service in the data directory. Later calls do nothing.
    static void Initialize();
    /// Initialize with the check supplied by the caller (tests, tools). Does nothing if already initialised.
    static void InitializeWith(std::future<AnalyticsDependencyCheck> check);
    /// True once the check has come back Available.
    static bool IsSendingEnabled();
    /// Blocks until a started check has come back (tools that send and exit); then IsSendingEnabled().
    static bool WaitForDependencyCheck();

    /// The settings go as the names of their values ("Joystick", "Touchpad", "Middle"...).
    static void SendConfigurationEvent(ConfigurationPlaceType place, TypeMovementControll movement,
                                       TypeRotationControll rotation,
                                       TypeSensetivityMovementAndRotation sensitivity,
                                       TypeQualityLevel quality);
    /// "SE_" + the phase name cut to 40 characters; `agility` is whatever attribute the caller passes.
    static void SendStoryEvent(StoryPhase storyPhase, int money, int accuracy, int agility, int luck,
                               const InventoryContent& inventoryContent);
    static void SendFailEvent(StoryPhase storyPhase, float health);
    static void SendRespawnEvent(StoryPhase storyPhase);
    static void SendFpsEvent(double avgFps, TypeQualityLevel qualityLevel);
    static void SendReviewEvent();

    /// One line per item ("otf:", "s1:", "s2:", then "index:id&count" per bag stack, belt items only
    /// while the text is at most 98 characters), cut to 99 characters.
    static std::string GetSerializedInventory(const InventoryContent& inventoryContent);
    /// The event name of a story phase: "SE_" + name, at most 40 characters.
    static std::string StoryEventName(StoryPhase storyPhase);

    /// Writes a caught error to the application log and to the crash reporter. Never throws.
    static void LogException(const std::exception& exception) noexcept;
    static void LogException(std::exception_ptr exception) noexcept;

    /// Back to "never initialised" (tests only).
    static void ResetForTests();

private:
    static void Send(std::string_view name, const std::vector<AnalyticsParameter>& parameters);
    static AnalyticsService* Service(); ///< the handle, after taking in a finished check
};

} // namespace Duskvane
