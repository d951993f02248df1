/*
 * Turns the command line into a LaunchOptions and carries out one run of the game with it.
 * ParseLaunchOptions only reads its arguments and fills the struct or an error text; RunGame then
 * acts on the result. RunGame works through process-wide state in a fixed order: headless flag,
 * data directory, log file, pass phrase and random seed are settled before the engine exists, and
 * the first scene, the script and the frame loop follow. A save to start from travels sideways:
 * StartingLocation returns only the scene name and leaves the save's path in LoadGameManager.
 */
#include "app/GameApp.h"

#include "core/ProtectionManager.h"
#include "engine/automation/AutomationRunner.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/math/Random.h"
#include "engine/platform/Device.h"
#include "engine/platform/Paths.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/FrameRunner.h"
#include "engine/scene/AssetValidator.h"
#include "engine/scene/SceneManager.h"
#include "persistence/LoadGameManager.h"
#include "persistence/SaveError.h"
#include "persistence/SaveFiles.h"
#include "ui/ConsoleAutomation.h"
#include "ui/ConsoleCommands.h"
#include "ui/ConsoleWindow.h"
#include "ui/LoadFailedNotice.h"

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <sstream>

namespace Duskvane {

namespace {

// Succeeds only when the whole text is the number: "12x" stops at the x and is refused, and so are
// an empty text, a leading space or plus sign, and a value too large for T. On false `out` may
// already hold the leading digits, so callers must not use it.
template <class T> bool ParseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && p == end;
}

// std::stod throws on text without a number and on values out of range, which the catch turns into
// false. `used` finds trailing characters: "0.02s" uses 4 of 5. "nan" and "inf" do parse, so the
// caller's range check has to refuse them.
bool ParseDouble(const std::string& text, double& out) {
    try {
        size_t used = 0;
        out = std::stod(text, &used);
        return used == text.size();
    } catch (...) {
        return false;
    }
}

// The location of the game a start option asks for, its save left for that location's loader to
// restore; none (logged, and shown by the menu the game then opens) when it cannot be loaded.
std::optional<std::string> StartingLocation(const LaunchOptions& options) {
    // Stands as it is for --load-savegame; the other two options replace it below. At most one of
    // the three is set, as ParseLaunchOptions refuses combinations.
    std::filesystem::path file = options.loadSaveGame;
    try {
        if (options.skipMenu) {
            const std::optional<std::filesystem::path> last = SaveFiles::GetLastSaveName();
            file = last ? *last : SaveFiles::WriteNewGame();
        } else if (options.newGame) {
            file = SaveFiles::WriteNewGame();
        }
        // What would stop its restore half way is found before the game leaves for the location.
        const std::string location = LoadGameManager::CheckedLocation(file);
        // Set only after the check has passed, so a save that is refused never becomes the one to
        // restore.
        LoadGameManager::SaveGamePath = file.string();
        return location;
    } catch (const SaveError& e) {
        // Only a SaveError falls back to the menu; other exceptions pass through to the caller.
        dv::Log::Error("cannot load the save: ", e.what());
        LoadFailedNotice::ShowInNextScene(e);
        return std::nullopt;
    }
}

// The summary "duskvane-save inspect" prints, of the document a save would write now.
bool DumpState(const std::string& file) {
    std::string error;
    if (DumpGameState(file, error)) return true;
    std::cerr << "duskvane: --dump-state: " << error << "\n";
    return false;
}

} // namespace

// Printed by main for --help and after a bad argument. It is kept in step with ParseLaunchOptions
// by hand: a new option needs a branch there and a line here.
std::string LaunchUsage() {
    return "usage: duskvane [options]\n"
           "  --headless          run without a window or sound\n"
           "  --frames N          stop after N frames\n"
           "  --fixed-dt S        advance exactly S seconds per frame (deterministic)\n"
           "  --seed N            seed of the random source\n"
           "  --scene NAME        start in the scene NAME\n"
           "  --data-dir DIR      keep saves, logs and settings' data in DIR\n"
           "  --state-hash        print a hash of the scene state at the end\n"
           "  --validate-assets   check every scene, template and text asset, list the problems\n"
           "  --script FILE       play the automation script FILE (docs/automation.md)\n"
           "  --screenshot FILE   save the last frame drawn as a PNG when the run ends\n"
           "  --window WxH        the window's size in pixels (1280x720)\n"
           "  --new-game          start a new game in its first location\n"
           "  --load-savegame F   start in the save F (one that cannot be loaded opens the menu)\n"
           "  --skip-menu         continue the newest save, or start a new game when there is none\n"
           "  --dump-state FILE   write what a save would hold, as JSON, to FILE when the run ends\n"
           "  --version           print the version\n"
           "  --help              this text\n";
}

// Reads left to right and stops at the first bad argument. When an option is repeated, the later
// value wins. Rules between options are checked after the loop, so the order in which they were
// given does not matter.
std::optional<LaunchOptions> ParseLaunchOptions(const std::vector<std::string>& args, std::string& error) {
    LaunchOptions o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument as the option's value and moves `i` onto it, so the loop's own
        // step goes on to the following option. With "--frames 10 --headless", `i` goes from 0 to
        // 1 here and the loop continues at 2. On null, `error` is already set and the caller only
        // has to return.
        auto value = [&](const char* what) -> const std::string* {
            // An empty value is a mistake of the caller (an unset shell variable), never "the default".
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                error = a + " needs " + what;
                return nullptr;
            }
            return &args[++i];
        };
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--frames") {
            auto* v = value("a number of frames");
            if (!v) return std::nullopt;
            // The default of -1, run until quit, cannot be given by hand; 0 is accepted.
            if (!ParseNumber(*v, o.frames) || o.frames < 0) {
                error = "--frames needs a whole number >= 0, not '" + *v + "'";
                return std::nullopt;
            }
        } else if (a == "--fixed-dt") {
            auto* v = value("seconds");
            if (!v) return std::nullopt;
            // Written as !(x > 0) because every comparison with NaN is false, so this form refuses
            // it where x <= 0 would let it through. Infinity fails the upper limit; exactly 1 is
            // accepted.
            if (!ParseDouble(*v, o.fixedDt) || !(o.fixedDt > 0) || o.fixedDt > 1) {
                error = "--fixed-dt needs seconds between 0 and 1, not '" + *v + "'";
                return std::nullopt;
            }
        } else if (a == "--seed") {
            auto* v = value("a number");
            if (!v) return std::nullopt;
            // Parsed into a local so that o.seed stays empty unless a valid number was given. The
            // unsigned 32-bit type refuses "-1" and 4294967296.
            uint32_t seed = 0;
            if (!ParseNumber(*v, seed)) {
                error = "--seed needs a whole number, not '" + *v + "'";
                return std::nullopt;
            }
            o.seed = seed;
        } else if (a == "--scene") {
            auto* v = value("a scene name");
            if (!v) return std::nullopt;
            o.scene = *v;
        } else if (a == "--data-dir") {
            auto* v = value("a directory");
            if (!v) return std::nullopt;
            o.dataDir = *v;
        } else if (a == "--state-hash") {
            o.printStateHash = true;
        } else if (a == "--validate-assets") {
            o.validateAssets = true;
        } else if (a == "--script" || a == "--screenshot") {
            auto* v = value("a file");
            if (!v) return std::nullopt;
            (a == "--script" ? o.script : o.screenshot) = *v;
        } else if (a == "--window") {
            auto* v = value("a size such as 1920x1080");
            if (!v) return std::nullopt;
            const size_t x = v->find('x');
            // The missing x is tested first, since the substr calls rely on its position.
            // "1280x720" splits at 4 into "1280" and "720"; in "1280x720x2" the second part is
            // "720x2", which ParseNumber refuses. The limits are compared only once both numbers
            // have parsed.
            if (x == std::string::npos || !ParseNumber(v->substr(0, x), o.windowWidth) ||
                !ParseNumber(v->substr(x + 1), o.windowHeight) || o.windowWidth < 320 ||
                o.windowHeight < 240 || o.windowWidth > 7680 || o.windowHeight > 4320) {
                error = "--window needs a size from 320x240 to 7680x4320, not '" + *v + "'";
                return std::nullopt;
            }
        } else if (a == "--new-game") {
            o.newGame = true;
        } else if (a == "--skip-menu") {
            o.skipMenu = true;
        } else if (a == "--load-savegame" || a == "--dump-state") {
            auto* v = value("a file");
            if (!v) return std::nullopt;
            (a == "--load-savegame" ? o.loadSaveGame : o.dumpState) = *v;
        } else if (a == "--help" || a == "-h") {
            o.showHelp = true;
        } else if (a == "--version") {
            o.showVersion = true;
        } else {
            error = "unknown option '" + a + "'";
            return std::nullopt;
        }
    }
    // Each flag counts as 0 or 1, so the sum is the number of ways to choose a game that were
    // given.
    const int games = int(o.newGame) + int(o.skipMenu) + int(!o.loadSaveGame.empty());
    if (games > 1) {
        error = "--new-game, --load-savegame and --skip-menu each choose the game to start: give one";
        return std::nullopt;
    }
    if (games == 1 && !o.scene.empty()) {
        error = "--scene cannot go with --new-game, --load-savegame or --skip-menu: the game's save "
                "chooses the location";
        return std::nullopt;
    }
    if (o.headless && !o.screenshot.empty()) {
        error = "--screenshot needs the window: a headless run draws nothing";
        return std::nullopt;
    }
    return o;
}

// Returns the process's exit code: 0 for a good run, 1 when the scene, the dump, the host's final
// work or the script failed, 2 when the data directory or the script could not be used. An asset
// validation returns the validator's own result.
int RunGame(const LaunchOptions& options, GameHost* host) {
    // Answered before any directory, log or engine is touched.
    if (options.showVersion) {
        std::cout << "duskvane " << dv::Device::ApplicationVersion() << '\n';
        return 0;
    }
    // Decided by the host and not by options.headless, so an asset validation, which main starts
    // without a host, counts as headless too.
    dv::Application::SetHeadless(host == nullptr);
    if (!options.dataDir.empty()) {
        // The player named this place: saves kept anywhere else would seem lost.
        std::string why;
        if (!dv::Paths::UsableDirectory(options.dataDir, &why)) {
            std::cerr << "duskvane: --data-dir: " << why << "\n";
            return 2;
        }
        dv::Paths::SetDataDirOverride(options.dataDir);
    }
    if (host) {
        // On the terminal and in the game's first screen: a player who started it from a menu sees
        // no terminal.
        if (LoadFailedNotice::WarnOfTemporaryFoldersInNextScene())
            std::cerr << "duskvane: " << dv::Paths::FallbackNotice() << "\n";
    }
    // A played game keeps its log in the data directory; headless runs (tests, automation) only
    // write one where they were given a data directory of their own.
    if (host || !options.dataDir.empty()) {
        // A log above 4 MiB (4 << 20 = 4,194,304 bytes) becomes the .old file, replacing the
        // previous one, before logging to the file begins. For a missing log file_size returns the
        // largest possible value and sets `ec`, hence the second test. A failed rename is ignored
        // and the log just keeps growing.
        const std::filesystem::path log = dv::Paths::DataDir() / "duskvane.log";
        std::error_code ec;
        if (std::filesystem::file_size(log, ec) > (4u << 20) && !ec)
            std::filesystem::rename(log, dv::Paths::DataDir() / "duskvane.log.old", ec);
        dv::Log::SetFile(log.string());
        // Saves killed part way (power cut, the system ending the game) leave their temp files.
        SaveFiles::RemoveStaleTempFiles();
    }
    // Once the log is open, so that an override of the save pass phrase is on record.
    ProtectionManager::LoadConfiguredPassPhrase();
    // Seeded before the engine is built and the first scene loaded, so that random numbers drawn
    // there already follow the seed. The test asks whether a seed was given: 0 is a seed like any
    // other.
    if (options.seed) dv::Random::Global().InitState(*options.seed);

    dv::Engine engine;
    if (options.validateAssets) {
        dv::Log::SetStderr(false); // the problems are printed once, as a list
        return dv::AssetValidator::RunAndPrint(std::cout);
    }
    // A start option for a game replaces this name below, and falls back to the menu when its save
    // cannot be loaded.
    std::string sceneName = options.scene.empty() ? "MainMenu" : options.scene;
    if (options.newGame || options.skipMenu || !options.loadSaveGame.empty())
        sceneName = StartingLocation(options).value_or("MainMenu");
    // The host and both installs come before the first scene is loaded, as GameHost::Attach
    // promises.
    if (host) host->Attach(engine);
    ConsoleWindow::Install(engine);
    LoadFailedNotice::Install(engine);
    if (auto built = host ? host->BuildScene(sceneName) : nullptr)
        engine.ReplaceScene(std::move(built));
    else if (!dv::SceneManager::LoadScene(sceneName))
        return 1;
    // Installed between the first scene and the frame loop, so an unusable script ends the run
    // before a frame is played.
    if (!options.script.empty()) {
        ConnectAutomation(dv::AutomationRunner::Of(engine));
        std::string error;
        if (!dv::InstallAutomationScript(engine, options.script, error)) {
            std::cerr << "duskvane: " << error << "\n";
            return 2;
        }
    }

    dv::FrameRunner::InstallSignalHandlers();
    dv::FrameRunnerDef def;
    def.frames = options.frames;
    def.fixedDt = options.fixedDt;
    // The 60 frames per second are set only for a windowed run on real time. With a fixed step,
    // such as 0.02, the target rate is left alone.
    if (!options.headless && def.fixedDt <= 0) dv::Application::SetTargetFrameRate(60);
    const int64_t ran = dv::FrameRunner::Run(engine, def);
    dv::Log::Info("ran ", ran, " frames");
    // The result is kept instead of returned at once, so that the host still does its final work,
    // such as the screenshot, when the dump fails.
    const bool dumped = options.dumpState.empty() || DumpState(options.dumpState);
    if (host && !host->Finish(engine)) return 1;
    if (!dumped) return 1;
    if (!options.script.empty() && dv::AutomationRunner::Of(engine).Failed()) {
        std::cerr << "duskvane: automation: " << dv::AutomationRunner::Of(engine).Failure() << "\n";
        return 1;
    }
    // Reached only when everything before it succeeded, so a failed run prints no hash. The output
    // has 16 hexadecimal digits, padded with zeros.
    if (options.printStateHash)
        std::printf("state-hash %016llx\n", (unsigned long long)dv::SceneStateHash(engine));
    return 0;
}

} // namespace Duskvane
