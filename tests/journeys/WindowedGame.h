// A game in a hidden, silent window with its own data and config folders, for the journeys that
// play or look at a real location.
#pragma once

#include "engine/core/Engine.h"
#include "engine/frontend/DesktopFrontEnd.h"
#include "engine/platform/Paths.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Screen.h"
#include "tests/frontend/PictureProbe.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace DuskvaneTest {

class WindowedGame : public ::testing::Test {
protected:
    /// Opens the window (`width` x `height`, 0 for the default size) and loads `scene`; skips the
    /// test on a machine without a window.
    void Open(const std::string& tag, const std::string& scene, int width = 0, int height = 0) {
        dv::test::UseOffscreenDriverWithoutDisplay();
        dir = std::filesystem::temp_directory_path() / ("duskvane-" + tag + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        dv::Paths::SetDataDirOverride(dir);
        dv::Paths::SetConfigDirOverride(dir);
        dv::Screen::Reset();
        dv::FrontEndDef def;
        def.window.hidden = true;
        def.window.vsync = false;
        if (width > 0) def.window.width = width;
        if (height > 0) def.window.height = height;
        def.sound = false;
        std::string error;
        if (!frontEnd.Open(def, error)) GTEST_SKIP() << "no window: " << error;
        engine = std::make_unique<dv::Engine>();
        frontEnd.Attach(*engine);
        ASSERT_TRUE(dv::SceneManager::LoadScene(scene));
    }
    void TearDown() override {
        if (engine) frontEnd.Detach();
        engine.reset();
        dv::RenderSettings::ResetToDefaults();
        dv::Paths::SetDataDirOverride({});
        dv::Paths::SetConfigDirOverride({});
        std::filesystem::remove_all(dir);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine->Step(1.0 / 60);
    }

    std::filesystem::path dir;
    dv::DesktopFrontEnd frontEnd;
    std::unique_ptr<dv::Engine> engine;
};

} // namespace DuskvaneTest
