// Start-up of the game executable: command-line options and the run itself.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace dv {
class Engine;
class Scene;
} // namespace dv

namespace Duskvane {

struct LaunchOptions {
    bool headless = false;
    int64_t frames = -1; ///< -1 = until quit
    double fixedDt = 0;  ///< > 0: deterministic frame time
    std::optional<uint32_t> seed;
    std::string scene; ///< starting scene name
    std::string dataDir;
    bool printStateHash = false;
    bool validateAssets = false;
    std::string script;     ///< automation script to play (docs/automation.md)
    std::string screenshot; ///< PNG of the last frame, written when the run ends (windowed only)
    int windowWidth = 1280; ///< the window's size in pixels (windowed only)
    int windowHeight = 720;
    bool newGame = false;     ///< start a new game from the new-game template
    std::string loadSaveGame; ///< start in this save; one that cannot be loaded opens the menu
    bool skipMenu = false;    ///< continue the newest save, else start a new game
    std::string dumpState;    ///< the running game's summary as JSON, written when the run ends
    bool showHelp = false;
    bool showVersion = false;
};

/// Parses the arguments; on a bad argument returns nullopt and sets `error`.
std::optional<LaunchOptions> ParseLaunchOptions(const std::vector<std::string>& args, std::string& error);
std::string LaunchUsage();

/// What the windowed front end plugs into a run (app/WindowedRun.cpp); without one the run is
/// headless.
class GameHost {
public:
    virtual ~GameHost() = default;
    /// The engine exists; the first scene is not loaded yet.
    virtual void Attach(dv::Engine& engine) = 0;
    /// A scene the host builds in code for this name, or null to load the scene file.
    virtual std::unique_ptr<dv::Scene> BuildScene(const std::string& name) = 0;
    /// The frame loop has ended; false when the end-of-run work (the screenshot) failed.
    virtual bool Finish(dv::Engine& engine) = 0;
};

int RunGame(const LaunchOptions& options, GameHost* host = nullptr);
/// Opens the window and runs the game in it (app/WindowedRun.cpp). Without a display it says so
/// and returns 3.
int RunWindowed(const LaunchOptions& options);

} // namespace Duskvane
