// What a test that plays the game's scenes sets up first: the game's layers, the physics and the
// time scale as the game starts with them, and saves, logs and baked caches in the test's own
// folder. Put back when the test ends, so the next test starts as the game does.
#pragma once

#include "core/GameLayers.h"
#include "engine/core/Time.h"
#include "engine/input/Cursor.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Paths.h"

#include <filesystem>

namespace DuskvaneTest {

class GameInTestFolder {
public:
    explicit GameInTestFolder(const std::filesystem::path& dir) {
        Duskvane::GameLayers::Install();
        dv::Physics::ResetSettings();
        dv::Time::SetTimeScale(1);
        dv::Paths::SetDataDirOverride(dir);
    }
    ~GameInTestFolder() {
        dv::Paths::SetDataDirOverride({});
        dv::Time::SetTimeScale(1);
        dv::Cursor::Reset();
    }
    GameInTestFolder(const GameInTestFolder&) = delete;
    GameInTestFolder& operator=(const GameInTestFolder&) = delete;
};

} // namespace DuskvaneTest
