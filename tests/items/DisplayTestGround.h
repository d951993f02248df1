// The display's test ground ("HudTest": the player's rig, the heads-up display and the location's
// managers) driven through the interface's real input at 1280 x 720, in English.
#pragma once

#include "core/GameLayers.h"
#include "core/GameSettings.h"
#include "engine/automation/AutomationRunner.h"
#include "engine/automation/AutomationScript.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/navigation/NavMesh.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/CanvasUpdateSystem.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Screen.h"
#include "tests/engine/platform/ScopedEnv.h"
#include "tests/engine/platform/TempDir.h"

#include <gtest/gtest.h>

#include <string>

namespace DuskvaneTest {

class DisplayTestGround : public ::testing::Test {
protected:
    DisplayTestGround()
        : config("DUSKVANE_CONFIG_DIR", dir.path.string()), data("DUSKVANE_DATA_DIR", dir.path.string()) {
        Duskvane::GameLayers::Install(); // items lie on their own layer
        dv::Paths::ResetForTests();
        dv::Preferences::ResetInstanceForTests();
        dv::Preferences::Instance().SetInt(Duskvane::PreferenceKeys::Lang, Duskvane::Language::English);
        dv::Screen::SetResolution(1280, 720);
        dv::Time::SetTimeScale(1);
        dv::NavMesh::SetCacheDirectory(dir.path); // characters spawned here build their navigation
        engine.AddSystem(&events);
        engine.AddSystem(&canvasUpdate);
    }
    ~DisplayTestGround() override {
        dv::NavMesh::SetCacheDirectory({});
        dv::Time::SetTimeScale(1);
        dv::Screen::Reset();
        dv::Preferences::ResetInstanceForTests();
        dv::Paths::ResetForTests();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.Step(1.0 / 60);
    }
    /// Clicks the element on the next frame and lets the screens answer: the press and its release
    /// take two frames, the layout after a change one more.
    void Click(const std::string& path) {
        std::string error;
        auto script = dv::AutomationScript::Parse(
            std::to_string(dv::Time::FrameCount() + 1) + " click " + path + "\n", error, "clicks");
        ASSERT_TRUE(script) << error;
        dv::AutomationRunner& runner = dv::AutomationRunner::Of(engine);
        runner.Load(*script);
        Frames(4);
        ASSERT_TRUE(runner.Errors().empty()) << runner.Errors().front();
    }

    TempDir dir;
    ScopedEnv config;
    ScopedEnv data;
    dv::EventSystem events; // outlives the engine, which calls it while tearing its scene down
    dv::CanvasUpdateSystem canvasUpdate;
    dv::Engine engine;
};

} // namespace DuskvaneTest
