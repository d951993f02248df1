// The windowed run: opens the desktop front end and hands it to RunGame as its host. Kept apart
// from GameApp.cpp so that only the game executable links SDL and OpenGL.
#include "app/GameApp.h"

#include "engine/core/Log.h"
#include "engine/frontend/DesktopFrontEnd.h"
#include "engine/frontend/RenderTestScene.h"

#include <iostream>

namespace Duskvane {

namespace {

// Keeps references only, so the front end and the options must outlive it; RunWindowed holds both
// until RunGame has returned.
class WindowHost : public GameHost {
public:
    WindowHost(dv::DesktopFrontEnd& frontEnd, const LaunchOptions& options)
        : frontEnd_(frontEnd), options_(options) {}

    void Attach(dv::Engine& engine) override { frontEnd_.Attach(engine); }

    std::unique_ptr<dv::Scene> BuildScene(const std::string& name) override {
        // The one scene built in code here; null for other names sends RunGame to the scene file.
        if (name == dv::RenderTestScene::Name) return dv::RenderTestScene::Build();
        return nullptr;
    }

    bool Finish(dv::Engine&) override {
        // A failed screenshot is remembered, not returned at once, so that the front end is still
        // detached. The picture is taken before Detach.
        bool ok = true;
        if (!options_.screenshot.empty()) {
            std::string error;
            if (frontEnd_.SaveScreenshot(options_.screenshot, error)) {
                dv::Log::Info("screenshot saved: ", options_.screenshot);
            } else {
                std::cerr << "duskvane: screenshot " << options_.screenshot << ": " << error << "\n";
                ok = false;
            }
        }
        frontEnd_.Detach();
        return ok;
    }

private:
    dv::DesktopFrontEnd& frontEnd_;
    const LaunchOptions& options_;
};

} // namespace

int RunWindowed(const LaunchOptions& options) {
    // Declared outside RunGame, so it outlives the engine, which is a local of that call.
    dv::DesktopFrontEnd frontEnd;
    dv::FrontEndDef def;
    def.window.width = options.windowWidth;
    def.window.height = options.windowHeight;
    std::string error;
    // Opened before RunGame starts, so a missing display is reported before the log or a save is
    // touched. The code 3 differs from those RunGame itself chooses.
    if (!frontEnd.Open(def, error)) {
        std::cerr << "duskvane: cannot open the game window: " << error
                  << "\n(run with --headless to play without a window, or under xvfb-run)\n";
        return 3;
    }
    WindowHost host(frontEnd, options);
    return RunGame(options, &host);
}

} // namespace Duskvane
