// The managers every location carries come in one template, each found through its Instance once
// the template is placed.
#include "characters/NPCSpawner.h"
#include "characters/SafeZonesManager.h"
#include "core/AudioManager.h"
#include "core/GraphicsQualityManager.h"
#include "engine/core/Engine.h"
#include "engine/scene/Templates.h"
#include "items/ItemsManager.h"
#include "persistence/ChestsManager.h"
#include "persistence/LoadGameManager.h"
#include "persistence/SaveGameManager.h"
#include "persistence/SavedCachesService.h"
#include "player/PlayerStats.h"
#include "player/SleepManager.h"
#include "services/FpsTracker.h"
#include "tests/engine/platform/LogCapture.h"
#include "text/HelpText.h"
#include "text/ItemsText.h"
#include "text/LocalizationSavesNames.h"
#include "text/NamesText.h"
#include "text/NotepadText.h"
#include "text/UIText.h"
#include "ui/MinimapManager.h"
#include "world/GameTimeManager.h"
#include "world/LightmapBlender.h"

#include <gtest/gtest.h>

namespace {

using namespace Duskvane;

// Places the template in a fresh engine and then asks each manager's class for its Instance. The
// log capture is opened before the placing, so that errors raised while the managers are set up
// are counted too.
TEST(LocationManagers, PlacingTheTemplateGivesEveryLocationManagerItsInstance) {
    dv::Engine engine;
    LogCapture log(dv::LogLevel::Warning);
    // Stops the test here if the template cannot be placed; otherwise the rows below would fail
    // one after another for that single cause.
    ASSERT_NE(dv::Templates::Instantiate("Game/LocationManagers"), nullptr);
    // The managers have different types, so each lookup is reduced to a flag beside the name to
    // print. The table is kept by hand: a manager added to the template is checked only once it
    // has a row here.
    const std::pair<const char*, bool> found[] = {
        {"AudioManager", AudioManager::Instance() != nullptr},
        {"GraphicsQualityManager", GraphicsQualityManager::Instance() != nullptr},
        {"ItemsManager", ItemsManager::Instance() != nullptr},
        {"ChestsManager", ChestsManager::Instance() != nullptr},
        {"SavedCachesService", Level::SavedCachesService::Instance() != nullptr},
        {"UIText", UIText::Instance() != nullptr},
        {"ItemsText", ItemsText::Instance() != nullptr},
        {"NamesText", NamesText::Instance() != nullptr},
        {"NotepadText", NotepadText::Instance() != nullptr},
        {"HelpText", HelpText::Instance() != nullptr},
        {"LocalizationSavesNames", LocalizationSavesNames::Instance() != nullptr},
        {"FpsTracker", FpsTracker::Instance() != nullptr},
        {"NPCSpawner", NPCSpawner::Instance() != nullptr},
        {"SafeZonesManager", SafeZonesManager::Instance() != nullptr},
        {"MinimapManager", MinimapManager::Instance() != nullptr},
        {"LoadGameManager", LoadGameManager::Instance() != nullptr},
        {"SaveGameManager", SaveGameManager::Instance() != nullptr},
        {"PlayerStats", PlayerStats::Instance() != nullptr},
        {"SleepManager", SleepManager::Instance() != nullptr},
        {"GameTimeManager", GameTimeManager::Instance() != nullptr},
        {"LightmapBlender", LightmapBlender::Instance() != nullptr},
    };
    // Expectations rather than assertions, so one run names every manager that is missing.
    for (const auto& [name, present] : found)
        EXPECT_TRUE(present) << name;
    // Warnings are captured as well but do not fail the test. On a failure the whole captured log
    // is printed, so they can help to explain the error.
    EXPECT_EQ(log.CountLevel(dv::LogLevel::Error), 0) << log.All();
}

} // namespace
